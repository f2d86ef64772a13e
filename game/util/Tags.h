#pragma once

#include <string_view>

// The tags of level objects. The body tells what it touched by them, the block templates set
// them and the bots read them, so they are spelt once, here.
namespace game::tags {

inline constexpr std::string_view kBounce = "bounce";               ///< throws a falling body up
inline constexpr std::string_view kDestroyBlock = "destroy_block";  ///< kills a falling body
inline constexpr std::string_view kWall = "wall";                   ///< kills in any direction
inline constexpr std::string_view kWinRope = "win_rope";            ///< wins the level
inline constexpr std::string_view kStar = "star";                   ///< collected on touch
/// UI that lets taps through to the editor's blocks (the editor's scroll surface).
inline constexpr std::string_view kIgnoreRaycast2D = "ignore_raycast2d";

}  // namespace game::tags
