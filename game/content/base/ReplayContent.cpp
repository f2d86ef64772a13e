/*
 * Builds what a replay needs on screen: the template of the ghost body and the bar shown while a
 * run is watched. The bar's builder adds ReplayWatchBar to the canvas, creates the widgets, stores
 * pointers to them in that component and leaves the bar switched off. Presses travel back to the
 * component through a Ref, as a speed or as an exit.
 */
#include "game/content/base/ReplayContent.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/PopupKit.h"
#include "game/gameplay/GhostBody.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/gameplay/ReplayWatchBar.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"

namespace game {

namespace {

using kit::Place;

// The ghost: a cool pale blue the player's cream body never is, half see-through.
constexpr engine::Color kGhostTint = engine::Color::FromHex(0xA8F4FF, 0.68f);

// The bar, reference pixels (1080 across): under the top row of the in-play labels.
constexpr float kBarY = -322.0f;
constexpr engine::Vector2 kBarSize{960.0f, 120.0f};
constexpr engine::Vector2 kSpeedSize{112.0f, 84.0f};
constexpr float kSpeedStep = 122.0f;
constexpr float kExitSize = 88.0f;
constexpr engine::Color kRecDot = engine::Color::FromHex(0xFF5A5F);

}  // namespace

const engine::Template& GhostTemplate() {
    static const engine::Template ghost("Ghost", [](engine::GameObject& root) {
        engine::GameObject& look = root.engine().CreateObject("Look", &root.transform());
        // One layer under the player, so the live body covers the ghost where they overlap, while
        // the ghost still draws above walls and hazards.
        auto& picture = look.AddComponent<engine::SpriteRenderer>(sprites::PlayerBody(), drawing::kPlayer - 1);
        picture.color = kGhostTint;
        root.AddComponent<GhostBody>().look = &picture;
    });
    return ghost;
}

void BuildReplayWatchBar(engine::GameObject& canvas, engine::GameObject* hideWhileWatching) {
    // The component sits on the canvas and not on the bar, so switching the bar off does not
    // switch off the object that holds it.
    auto& watch = canvas.AddComponent<ReplayWatchBar>();
    engine::Image& bar = kit::MakeImage(canvas, "ReplayBar", Place::At({0.5f, 1.0f}, {0, kBarY}, kBarSize),
                                        palette::kHudPill, kit::RoundedSprite(0.5f));
    engine::GameObject& obj = bar.gameObject();
    // A red dot and the word, as on a player that plays something back.
    kit::MakeImage(obj, "Dot", Place::At({0.0f, 0.5f}, {56, 0}, {34, 34}), kRecDot, kit::CircleSprite()).raycastTarget =
        false;
    kit::MakeText(obj, "Badge", Place::At({0.0f, 0.5f}, {180, 0}, {190, 80}), "REPLAY", 38.0f, palette::kText,
                  engine::TextAlignment::MiddleLeft, true)
        .raycastTarget = false;
    watch.txtTitle = &kit::MakeText(obj, "TxtTitle", Place::At({0.0f, 0.5f}, {390, 0}, {210, 80}), "", 36.0f,
                                    palette::kTextMuted, engine::TextAlignment::MiddleLeft, true);
    watch.txtTitle->raycastTarget = false;
    const engine::Ref<ReplayWatchBar> self(&watch);
    // Offsets from the bar's right edge: -88 - 30 - 244 - 56 = -418 for the first button's centre,
    // then -296 and -174. The last one ends at -118, 10 units before the exit button, the same gap
    // as between speeds. The 2.0 is the number of steps between three buttons, so it must follow
    // the size of kSpeeds.
    const float firstX = -kExitSize - 30.0f - kSpeedStep * 2.0f - kSpeedSize.x * 0.5f;
    for (size_t i = 0; i < std::size(ReplayPlayback::kSpeeds); ++i) {
        const int speed = ReplayPlayback::kSpeeds[i];
        const std::string label = std::to_string(speed) + "x";
        engine::Button& btn = kit::MakeButton(
            obj, "BtnSpeed" + label,
            Place::At({1.0f, 0.5f}, {firstX + kSpeedStep * static_cast<float>(i), 0}, kSpeedSize), label,
            palette::kBlue, palette::kBlueDark,
            [self, speed] {
                if (self) self->OnBtnClicked_speed(speed);
            },
            40.0f);
        // Stored in the order of kSpeeds, so an index means the same speed in both.
        watch.btnSpeeds.emplace_back(&btn);
    }
    popupkit::BindKey(
        menukit::MakeIconButton(
            obj, "BtnStopReplay", Place::At({1.0f, 0.5f}, {-kExitSize * 0.5f - 20.0f, 0}, {kExitSize, kExitSize}),
            palette::kDanger, palette::kDangerDark, menukit::IconClose(), 0.44f,
            [self] {
                if (self) self->OnBtnClicked_exit();
            },
            false),
        KeyAction::Back);
    watch.objBar = &obj;
    watch.objHideWhileWatching = hideWhileWatching;
    // Hidden last, with all the pointers in place; the component can show the bar again through
    // objBar.
    obj.SetActive(false);
}

}  // namespace game
