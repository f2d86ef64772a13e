/*
 * Names the game's colours as compile-time constants, so that drawing code and screens share one
 * value for each role. There is no state here, and a changed value reaches every user of the name
 * once rebuilt. Some sources import the whole namespace, so a new name can clash with one of
 * theirs. Many colours form families of a base with Light, Dark or Deep steps, which should be
 * retuned together to keep their contrast.
 */
#pragma once

#include "engine/core/Math.h"

namespace game::palette {

// One palette for the whole game: a deep night-sky backdrop, bright friendly blocks, warm
// hazards. Danger is also carried by shape (spikes, a dark outline), never by colour alone.
inline constexpr engine::Color kSkyTop = engine::Color::FromHex(0x23295A);
inline constexpr engine::Color kSkyBottom = engine::Color::FromHex(0x151933);
// The second argument is the alpha.
inline constexpr engine::Color kSkyStar = engine::Color::FromHex(0xC9D3FF, 0.55f);
// Also laid thinly over white icons for grooves and bands, through WithAlpha, so a lighter ink
// weakens those details as well.
inline constexpr engine::Color kInk = engine::Color::FromHex(0x1A1D33);
inline constexpr engine::Color kCard = engine::Color::FromHex(0xFFF8EC);
inline constexpr engine::Color kCardShade = engine::Color::FromHex(0xE8DCC8);
// An alpha of 0.72 lets 28 percent of what lies behind show through. kIconShadow has the same base
// colour at 0.28.
inline constexpr engine::Color kDim = engine::Color::FromHex(0x0B0D1A, 0.72f);
// Not for text alone: icon buttons tint their icon with it, and the editor's cover hatches with it
// at a very low alpha.
inline constexpr engine::Color kText = engine::Color::FromHex(0xFFFFFF);
inline constexpr engine::Color kTextMuted = engine::Color::FromHex(0xAEB6E0);
inline constexpr engine::Color kTextDark = engine::Color::FromHex(0x2B2F4A);
// Also colours the stripes on the edge of the editor's cover, where it has to stand out from kInk.
inline constexpr engine::Color kAccent = engine::Color::FromHex(0xFFC83D);
inline constexpr engine::Color kAccentDark = engine::Color::FromHex(0xD99A12);
inline constexpr engine::Color kGo = engine::Color::FromHex(0x4CCB7A);
inline constexpr engine::Color kGoDark = engine::Color::FromHex(0x2E9C58);
inline constexpr engine::Color kBlue = engine::Color::FromHex(0x38B6FF);
inline constexpr engine::Color kBlueDark = engine::Color::FromHex(0x1F84C8);
inline constexpr engine::Color kDanger = engine::Color::FromHex(0xFF5A5F);
inline constexpr engine::Color kDangerDark = engine::Color::FromHex(0x9E1F35);
// Shares its base colour with kHudPill, which writes the value out again, so a change to one does
// not carry over to the other.
inline constexpr engine::Color kCover = engine::Color::FromHex(0x10132A);
inline constexpr engine::Color kHudPill = engine::Color::FromHex(0x10132A, 0.62f);  // in-play labels over the level

// Picture colours: lighter and darker steps of the colours above, plus the few materials
// (body, rope, metal, stone, lava) the blocks and hazards are drawn in.
inline constexpr engine::Color kBodyCream = engine::Color::FromHex(0xFFF7E6);
inline constexpr engine::Color kBodyShade = engine::Color::FromHex(0xF2D9B8);
inline constexpr engine::Color kBodyOutline = engine::Color::FromHex(0x4A3B5C);
inline constexpr engine::Color kCheek = engine::Color::FromHex(0xFF8FA8, 0.85f);
inline constexpr engine::Color kAccentLight = engine::Color::FromHex(0xFFE9A3);
inline constexpr engine::Color kGoLight = engine::Color::FromHex(0xA8F0BE);
inline constexpr engine::Color kGoDeep = engine::Color::FromHex(0x1E6E3E);
// The guide marker draws its line, arrow and dots in this colour with a lowered alpha, so it has
// to stay readable when faint.
inline constexpr engine::Color kBlueLight = engine::Color::FromHex(0x9EE0FF);
inline constexpr engine::Color kBlueDeep = engine::Color::FromHex(0x165E96);
inline constexpr engine::Color kDangerDeep = engine::Color::FromHex(0x4A0B1E);
inline constexpr engine::Color kHot = engine::Color::FromHex(0xFF7A2E);
// Four steps from light to dark: kAmberLight, kAmber, kAmberDark and kAmberCrack.
inline constexpr engine::Color kAmber = engine::Color::FromHex(0xFFA23D);
inline constexpr engine::Color kAmberLight = engine::Color::FromHex(0xFFD08A);
inline constexpr engine::Color kAmberDark = engine::Color::FromHex(0xC2651A);
inline constexpr engine::Color kAmberCrack = engine::Color::FromHex(0x6E3308);
inline constexpr engine::Color kRope = engine::Color::FromHex(0xF0CF94);
inline constexpr engine::Color kRopeDark = engine::Color::FromHex(0xA9803F);
inline constexpr engine::Color kMetal = engine::Color::FromHex(0x59618A);
inline constexpr engine::Color kMetalLight = engine::Color::FromHex(0x8590C2);
inline constexpr engine::Color kMetalDark = engine::Color::FromHex(0x2F3456);
inline constexpr engine::Color kStone = engine::Color::FromHex(0x3B4170);
// Lighter than kStone, while kStoneMortar is darker than both.
inline constexpr engine::Color kStoneLight = engine::Color::FromHex(0x4A5186);
inline constexpr engine::Color kStoneMortar = engine::Color::FromHex(0x232746);
inline constexpr engine::Color kViolet = engine::Color::FromHex(0x9C6BFF);
inline constexpr engine::Color kVioletDark = engine::Color::FromHex(0x5F3BB8);
inline constexpr engine::Color kIconGrey = engine::Color::FromHex(0x8B92B8);
inline constexpr engine::Color kIconShadow = engine::Color::FromHex(0x0B0D1A, 0.28f);
// The lighter of the two dusk colours; kDuskHigh is much darker.
inline constexpr engine::Color kDuskLow = engine::Color::FromHex(0x5A3A86);
inline constexpr engine::Color kDuskHigh = engine::Color::FromHex(0x1E1535);
inline constexpr engine::Color kPlanet = engine::Color::FromHex(0x5B66B8);
inline constexpr engine::Color kDuskSun = engine::Color::FromHex(0xFF9EB5);

}  // namespace game::palette
