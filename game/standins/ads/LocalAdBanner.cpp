/*
 * Draws a placeholder banner from plain shapes and text. Awake builds the strip once and leaves it
 * hidden; Display then sizes it, moves it to an edge and shows it, and Conceal hides it again
 * without destroying it. They share two references that Build sets, so Display does nothing before
 * that or once the strip is gone.
 */
#include "game/standins/ads/LocalAdBanner.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/look/Palette.h"
#include "game/look/UiKit.h"
#include "game/standins/ads/LocalAdNetwork.h"

namespace game {

namespace {

using kit::Place;

/// Every picture and label of the strip lets presses through: the banner has nothing to open.
void LetPressesThrough(engine::GameObject& obj) {
    for (engine::Graphic* g : obj.GetComponentsInChildren<engine::Graphic>(true)) g->raycastTarget = false;
}

}  // namespace

void LocalAdBanner::Display(AdSize size, AdPosition position) {
    engine::GameObject* obj = stripObj_.Get();
    engine::RectTransform* rect = strip_.Get();
    if (obj == nullptr || rect == nullptr) return;
    const bool top = position == AdPosition::Top;
    const float edge = top ? 1.0f : 0.0f;
    // Anchors and pivot share one edge, so at zero offset the strip touches that edge and extends
    // inward from it, whatever its height.
    rect->anchorMin = {0.5f, edge};
    rect->anchorMax = {0.5f, edge};
    rect->pivot = {0.5f, edge};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {static_cast<float>(size.width) * LocalAdNetwork::kReferencePixelsPerDp,
                       static_cast<float>(size.height) * LocalAdNetwork::kReferencePixelsPerDp};
    if (!obj->ActiveSelf()) obj->SetActive(true);
}

void LocalAdBanner::Conceal() {
    if (engine::GameObject* obj = stripObj_.Get(); obj != nullptr && obj->ActiveSelf()) obj->SetActive(false);
}

bool LocalAdBanner::IsDisplayed() const {
    const engine::GameObject* obj = stripObj_.Get();
    // Looks at the parents as well: a strip switched on under an inactive parent is not displayed.
    return obj != nullptr && obj->ActiveInHierarchy();
}

void LocalAdBanner::Awake() {
    Build();
}

void LocalAdBanner::Build() {
    // This position and size are provisional, as Display overwrites both before the strip is
    // shown.
    engine::GameObject& strip = kit::MakeRect(gameObject(), "BannerStrip", Place::At({0.5f, 1.0f}, {0, 0}, {960, 150}));
    stripObj_ = &strip;
    strip_ = strip.GetComponent<engine::RectTransform>();
    // Inset a little from the strip's edges so it reads as a card resting on the screen's edge.
    engine::GameObject& body = kit::MakeRect(strip, "Body", Place::Stretch(10.0f));
    // The negative inset makes this 3 units larger than the body on each side, and Face, added
    // after it, leaves just that rim visible.
    kit::MakeImage(body, "Edge", Place::Stretch(-3.0f), palette::kStoneLight, kit::RoundedSprite(0.3f));
    kit::MakeImage(body, "Face", Place::Stretch(), palette::kInk, kit::RoundedSprite(0.3f));
    kit::MakeImage(body, "Icon", {{0, 0.5f}, {0, 0.5f}, {70, 0}, {96, 96}, {0.5f, 0.5f}}, palette::kBlue,
                   kit::RoundedSprite(0.3f));
    kit::MakeImage(body, "IconSpot", {{0, 0.5f}, {0, 0.5f}, {70, 4}, {44, 44}, {0.5f, 0.5f}}, palette::kAccent,
                   kit::CircleSprite());
    // Spans the body's width less 300, which keeps the text between icon and badge: in a body 940
    // wide it runs from 160 to 800, while the icon ends at 118 and the badge starts at 832.
    kit::MakeText(body, "Headline", {{0, 0.5f}, {1, 0.5f}, {10, 18}, {-300, 60}, {0.5f, 0.5f}}, "Your ad here", 46.0f,
                  palette::kText, engine::TextAlignment::MiddleLeft, true);
    kit::MakeText(body, "Subline", {{0, 0.5f}, {1, 0.5f}, {10, -28}, {-300, 44}, {0.5f, 0.5f}},
                  "A banner from the built-in ad network", 32.0f, palette::kTextMuted,
                  engine::TextAlignment::MiddleLeft);
    kit::MakeImage(body, "AdBadge", {{1, 0.5f}, {1, 0.5f}, {-66, 0}, {84, 52}, {0.5f, 0.5f}}, palette::kAccent,
                   kit::RoundedSprite(0.5f));
    kit::MakeText(body, "AdBadgeText", {{1, 0.5f}, {1, 0.5f}, {-66, 0}, {84, 52}, {0.5f, 0.5f}}, "Ad", 32.0f,
                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    // Must follow the last picture and label, because it changes just the graphics that exist when
    // it runs.
    LetPressesThrough(strip);
    strip.SetActive(false);
}

}  // namespace game
