#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The editor's mode template: the controller with its palette of every block kind, its HUD
/// (play, play from here, undo, redo, guides and grid switches), the move-mode panel, the scroll
/// surface and the covers past the ends of the editing range.
[[nodiscard]] const engine::Template& EditModeTemplate();

/// The preview's mode template: the controller over the playable blocks and the body, with the
/// level's name on the screen.
[[nodiscard]] const engine::Template& PreviewModeTemplate();

/// Palette geometry the editor's popups line up with, reference pixels.
namespace editorlayout {
inline constexpr float kPaletteHeight = 430.0f;  ///< the palette along the bottom edge
inline constexpr float kHudRowY = -250.0f;       ///< the row of the pause button, from the top edge
}  // namespace editorlayout

}  // namespace game
