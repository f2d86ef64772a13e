#pragma once

#include <memory>

#include "engine/render/Sprite.h"

// The game's pictures, made of flat shapes. Each is built on first use and shared afterwards.
// World sprites are sized in world units (the camera shows 9 across); pivots sit in the middle.
namespace game::sprites {

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// --- player and blocks ---
/// The player's round friendly body, 0.6 x 0.6.
[[nodiscard]] SpritePtr PlayerBody();
/// The azure bouncing platform, 1.6 x 0.45.
[[nodiscard]] SpritePtr BounceAzure();
/// The green bouncing platform, 1.2 x 0.45.
[[nodiscard]] SpritePtr BounceGreen();
/// The deadly block with spikes along its top and bottom, 1.6 x 0.45.
[[nodiscard]] SpritePtr DestroyRect();
/// The deadly round spiked mine, 0.8 x 0.8.
[[nodiscard]] SpritePtr DestroyCircle();
/// The cracked amber platform that falls, 1.6 x 0.45.
[[nodiscard]] SpritePtr FallBlock();
/// A rope segment, 1 x 0.06, meant to be stretched by the renderer's drawSize.
[[nodiscard]] SpritePtr RopeLineSprite();
/// The faint dotted track of a circling block, radius 1 (2 x 2).
[[nodiscard]] SpritePtr RopeCircleRing();
/// The hub at the centre of a circling track, 0.32 x 0.32.
[[nodiscard]] SpritePtr CircleCenterHub();
/// The cannon, barrel along +x (its firing direction), 0.9 x 0.6.
[[nodiscard]] SpritePtr Turret();
/// The glowing cannon ball, 0.25 x 0.25.
[[nodiscard]] SpritePtr TurretBullet();
/// The golden collectible star, 0.55 x 0.55.
[[nodiscard]] SpritePtr Star();
/// The finish line rope between two posts, 2.4 x 0.3.
[[nodiscard]] SpritePtr WinRope();
/// One side-wall piece, 0.5 x 2, spikes towards +x; pieces stack seamlessly (mirror for the right wall).
[[nodiscard]] SpritePtr WallPiece();
/// The deadly floor strip, 1 x 0.4, meant to be stretched across the view.
[[nodiscard]] SpritePtr BottomWall();
/// The night-sky backdrop, 9 x 16.
[[nodiscard]] SpritePtr Background();
/// The dusk backdrop, 9 x 16.
[[nodiscard]] SpritePtr BackgroundAlt();
/// A tiny soft white dot for effects, 0.2 x 0.2 (tint it).
[[nodiscard]] SpritePtr Particle();
/// A small four-point spark, 0.3 x 0.3.
[[nodiscard]] SpritePtr Burst();

// --- UI icons: 1 x 1, shapes centred, drawn stretched into their rectangles ---
/// A bold chevron pointing left.
[[nodiscard]] SpritePtr IconArrowLeft();
/// A bold chevron pointing right.
[[nodiscard]] SpritePtr IconArrowRight();
/// Two rounded bars.
[[nodiscard]] SpritePtr IconPause();
/// A pair of beamed notes.
[[nodiscard]] SpritePtr IconMusicOn();
/// The notes struck through.
[[nodiscard]] SpritePtr IconMusicOff();
/// A speaker with sound waves.
[[nodiscard]] SpritePtr IconSoundOn();
/// A speaker with a cross.
[[nodiscard]] SpritePtr IconSoundOff();
/// A golden padlock.
[[nodiscard]] SpritePtr IconLock();
/// A filled golden star.
[[nodiscard]] SpritePtr IconStar();
/// An empty grey star slot.
[[nodiscard]] SpritePtr IconStarEmpty();
/// A house.
[[nodiscard]] SpritePtr IconHome();
/// A circular arrow.
[[nodiscard]] SpritePtr IconReplay();
/// A play triangle against a bar.
[[nodiscard]] SpritePtr IconNext();
/// A golden cup (leaderboard).
[[nodiscard]] SpritePtr IconTrophy();
/// A shield with a tick (privacy).
[[nodiscard]] SpritePtr IconShield();
/// A film camera (watch a video).
[[nodiscard]] SpritePtr IconVideo();

}  // namespace game::sprites
