#pragma once

#include "engine/core/Tag.h"

// The tags of level objects. The body tells what it touched by them, the block templates set
// them and the bots read them, so they are spelt once, here. Interned once, they compare as
// integers in the per-frame contact and search paths.
namespace game::tags {

inline const engine::Tag kBounce{"bounce"};               ///< throws a falling body up
inline const engine::Tag kDestroyBlock{"destroy_block"};  ///< kills a falling body
inline const engine::Tag kWall{"wall"};                   ///< kills in any direction
inline const engine::Tag kWinRope{"win_rope"};            ///< wins the level
inline const engine::Tag kStar{"star"};                   ///< collected on touch
/// UI that lets taps through to the editor's blocks (the editor's scroll surface).
inline const engine::Tag kIgnoreRaycast2D{"ignore_raycast2d"};

}  // namespace game::tags
