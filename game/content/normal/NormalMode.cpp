#include "game/content/normal/NormalMode.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/base/Player.h"
#include "game/content/base/ReplayContent.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"
#include "game/normal/LevelHint.h"
#include "game/normal/NormalModeController.h"

namespace game {

namespace {

using kit::Place;

// Reference pixels (1080 across). One slim row right under the advertising banner along the top
// edge (150 high): the star counter, the level label and the pause button, 2 of the 16 visible
// units together with the banner. The hint sits under them, clear of the steering buttons.
constexpr float kRowY = -204.0f;
constexpr float kRowHeight = 88.0f;
constexpr engine::Vector2 kLabelSize{360.0f, kRowHeight};
constexpr float kLabelFont = 52.0f;
constexpr engine::Vector2 kStarsAt{200.0f, kRowY};  // from the top left corner, clear of the wall
constexpr engine::Vector2 kStarsSize{248.0f, kRowHeight};
constexpr float kStarsIcon = 70.0f;
constexpr float kStarsFont = 50.0f;
constexpr float kHintY = -430.0f;
constexpr engine::Vector2 kHintSize{1000.0f, 230.0f};
constexpr float kHintFont = 42.0f;
constexpr float kHintArrow = 80.0f;
constexpr float kHintArrowInset = 70.0f;  // arrow centre from the panel's side
// Under the gameplay controls (10) and over the banner strip (5); it only shows, never takes presses.
constexpr int kOverlaySortingOrder = 9;
constexpr engine::Color kHintPanel = engine::Color::FromHex(0x10132A, 0.78f);
constexpr engine::Color kHintRim = engine::Color::FromHex(0x38B6FF, 0.9f);
constexpr float kStartAboveBlock = 1.0f;

engine::Image& AddPicture(engine::GameObject& parent, const char* name, const Place& place, engine::Color color,
                          sprites::SpritePtr sprite) {
    engine::Image& img = kit::MakeImage(parent, name, place, color, std::move(sprite));
    img.raycastTarget = false;
    return img;
}

/// The hint of level 1: a dark rounded panel with a blue rim, the two steering arrows and the text.
engine::GameObject& BuildHint(engine::GameObject& canvas) {
    engine::GameObject& hint = kit::MakeRect(canvas, "Hint", Place::At({0.5f, 1.0f}, {0.0f, kHintY}, kHintSize));
    AddPicture(hint, "Rim", Place::Stretch(-5.0f), kHintRim, kit::RoundedSprite(0.2f));
    AddPicture(hint, "Panel", Place::Stretch(), kHintPanel, kit::RoundedSprite(0.2f));
    const float arrowX = kHintSize.x * 0.5f - kHintArrowInset;
    AddPicture(hint, "ArrowLeft", Place::At({0.5f, 0.5f}, {-arrowX, 0.0f}, {kHintArrow, kHintArrow}),
               palette::kBlueLight, sprites::IconArrowLeft());
    AddPicture(hint, "ArrowRight", Place::At({0.5f, 0.5f}, {arrowX, 0.0f}, {kHintArrow, kHintArrow}),
               palette::kBlueLight, sprites::IconArrowRight());
    // The text keeps clear of the arrows on both sides.
    const float inset = 2.0f * (kHintArrowInset + kHintArrow * 0.5f + 10.0f);
    kit::MakeText(hint, "HintText", {{0, 0}, {1, 1}, {0, 0}, {-inset, -40.0f}, {0.5f, 0.5f}},
                  "Hold left or right to steer.\n<color=#9EE0FF>Land on blue blocks to bounce!</color>", kHintFont,
                  palette::kText);
    return hint;
}

}  // namespace

void BuildNormalMode(engine::GameObject& root, const LevelConfig& levels, const engine::Template& player) {
    auto& controller = root.AddComponent<NormalModeController>();
    controller.levelConfig = &levels;
    controller.playerPrefab = &player;
    controller.startPlayerPosY = kStartAboveBlock;
    controller.ghostPrefab = &GhostTemplate();

    engine::GameObject& canvasObj = root.engine().CreateObject("NormalModeCanvas", &root.transform());
    canvasObj.AddComponent<engine::RectTransform>();
    auto& canvas = canvasObj.AddComponent<engine::Canvas>();
    kit::FitCanvas(canvas);  // as every other canvas
    canvas.sortingOrder = kOverlaySortingOrder;

    engine::GameObject& label =
        kit::MakeRect(canvasObj, "LevelLabel", Place::At({0.5f, 1.0f}, {0.0f, kRowY}, kLabelSize));
    AddPicture(label, "Pill", Place::Stretch(), palette::kHudPill, kit::RoundedSprite(0.5f));
    controller.txtLevel = &kit::MakeText(label, "TxtLevel", Place::Stretch(), "", kLabelFont, palette::kText,
                                         engine::TextAlignment::MiddleCenter, true);

    // The stars of the level: a golden star and "taken/all", left of the label.
    engine::GameObject& stars = kit::MakeRect(canvasObj, "StarCounter", Place::At({0.0f, 1.0f}, kStarsAt, kStarsSize));
    AddPicture(stars, "Pill", Place::Stretch(), palette::kHudPill, kit::RoundedSprite(0.5f));
    const float iconX = -kStarsSize.x * 0.5f + kRowHeight * 0.5f + 4.0f;
    AddPicture(stars, "Icon", Place::At({0.5f, 0.5f}, {iconX, 2.0f}, {kStarsIcon, kStarsIcon}), palette::kText,
               sprites::IconStar());
    const float textLeft = iconX + kStarsIcon * 0.5f + 8.0f;
    controller.txtStars = &kit::MakeText(stars, "TxtStars",
                                         {{0.5f, 0.5f},
                                          {0.5f, 0.5f},
                                          {textLeft, 0.0f},
                                          {kStarsSize.x * 0.5f - textLeft - 20.0f, kRowHeight},
                                          {0.0f, 0.5f}},
                                         "", kStarsFont, palette::kText, engine::TextAlignment::MiddleCenter, true);
    controller.objStars = &stars;

    engine::GameObject& hint = BuildHint(canvasObj);
    hint.AddComponent<LevelHint>();
    controller.objHint = &hint;
}

const engine::Template& NormalModeTemplate() {
    static const engine::Template normal(
        "NormalMode", [](engine::GameObject& root) { BuildNormalMode(root, NumberedLevels(), PlayerTemplate()); });
    return normal;
}

}  // namespace game
