#pragma once

#include <string>

#include "engine/core/Math.h"
#include "game/data/BuildingBlockId.h"
#include "game/gameplay/ListBlockConfig.h"

namespace engine {
class GameObject;
}

namespace game {

/// The layer of the editor blocks' colliders, which the editor's touch ray casts look for.
inline constexpr int kEditorBlockLayer = 8;

/// The editor's block catalogue: every kind as it looks in play, standing still, with its
/// collider on the root (on kEditorBlockLayer) and a grey-out effect on every picture.
[[nodiscard]] const ListBlockConfig& EditorBlocks();

/// The picture catalogue of the level cards' thumbnails: one small UI picture per kind, anchored
/// and pivoted at its lower-left corner, of one size per kind; the kinds that span the field are
/// as wide as the thumbnail (kThumbnailWidth).
[[nodiscard]] const ListBlockConfig& BlockPictures();

/// The thumbnail area's size the picture catalogue is made for, reference pixels.
inline constexpr engine::Vector2 kThumbnailSize{220.0f, 290.0f};

/// Draws a kind's picture as UI images in a box of `box` reference pixels centred in `parent`,
/// as large as fits (up to `maxPixelsPerUnit`).
void BuildBlockPicture(engine::GameObject& parent, BuildingBlockId id, engine::Vector2 box, float maxPixelsPerUnit);

/// The name a kind has in the editor's palette.
[[nodiscard]] std::string BlockKindName(BuildingBlockId id);

}  // namespace game
