#pragma once

namespace game {

/// Registers the game's materials in the engine's material library: "sprite-grayscale" and
/// "ui-grayscale" ("_Grayscale") and "ui-round-bg" ("_BgWidth", "_BgHeight"). Safe to call
/// again: each registration replaces the one of its name in place.
void RegisterMaterials();

}  // namespace game
