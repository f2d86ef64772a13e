#pragma once

#include "game/look/Sprites.h"

// The pictures of the level editor and the custom-level screens: UI icons (1 x 1, drawn like
// the icons of Sprites.h) and the editor's own world pictures.
namespace game::sprites {

// --- UI icons ---
/// A pencil, point down to the left (rename).
[[nodiscard]] SpritePtr IconPencil();
/// A waste bin.
[[nodiscard]] SpritePtr IconTrash();
/// An arrow rising out of a tray (upload and share).
[[nodiscard]] SpritePtr IconShare();
/// An arrow turning back to the left.
[[nodiscard]] SpritePtr IconUndo();
/// An arrow turning on to the right.
[[nodiscard]] SpritePtr IconRedo();
/// A square grid of lines (snap to grid).
[[nodiscard]] SpritePtr IconGrid();
/// A platform with a dashed line above it and an arrow up (how high a bounce reaches).
[[nodiscard]] SpritePtr IconGuide();
/// Four arrows out from the middle (move).
[[nodiscard]] SpritePtr IconMove();
/// A tick.
[[nodiscard]] SpritePtr IconCheck();
/// A plus.
[[nodiscard]] SpritePtr IconPlus();
/// A hammer (build a level).
[[nodiscard]] SpritePtr IconBuild();
/// A play triangle over a dashed line (play from this height).
[[nodiscard]] SpritePtr IconPlayFrom();
/// A person's head and shoulders.
[[nodiscard]] SpritePtr IconUser();
/// Three quarters of a ring, to spin while something is on its way.
[[nodiscard]] SpritePtr IconSpinner();

// --- world pictures of the editor ---
/// The guide over a block the body bounces on, 1.9 x 3.7: a dashed line with an arrow marks the
/// top of a bounce and dots run down to the block. Its origin is on the dashed line.
[[nodiscard]] SpritePtr GuideMarker();
/// The shade over the scene past the end of the editing range, 12 x 20, with a striped edge
/// along its lower side (`edgeBelow`, the cover above the range) or its upper side.
[[nodiscard]] SpritePtr EditorCover(bool edgeBelow);

}  // namespace game::sprites
