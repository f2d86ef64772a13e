/*
 * Builds a full-screen advertisement panel once in Awake, then only switches it on and off and
 * rewrites one caption. Open stores the two callbacks and resets the countdown, Update runs that
 * countdown for a rewarded ad, and Close hides the panel and reports it. RefreshCaption turns the
 * shared flags and the remaining time into text, so it runs after those have changed. Each
 * callback is moved into a local and its member emptied before the call, so it runs at most once
 * per opening and may call back into the overlay. Panel, card and caption are held through Ref and
 * tested for null before use.
 */
#include "game/standins/ads/LocalAdOverlay.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/look/Palette.h"
#include "game/look/UiKit.h"

namespace game {

namespace {

using engine::Shape;
using engine::ShapeKind;
using kit::Place;

// Both the sprite's proportions and the card's picture rectangle come from this value, so changing
// it keeps the two in step and the artwork undistorted.
constexpr engine::Vector2 kPictureSize{780.0f, 470.0f};

/// A shape in picture units; circles pass the same height and width in pixels via `Round`.
Shape MakeShape(ShapeKind kind, engine::Vector2 center, engine::Vector2 size, engine::Color color,
                float cornerRadius = 0.0f) {
    Shape s;
    s.kind = kind;
    s.center = center;
    s.size = size;
    s.color = color;
    s.cornerRadius = cornerRadius;
    return s;
}

/// A size of `width` picture widths that is as tall as it is wide on screen.
engine::Vector2 Round(float width) {
    // Heights are fractions of 470 and widths fractions of 780, so the height needs the ratio. A
    // width of 0.2 is 156 pixels; the height becomes 0.2 * 780 / 470 = 0.332, which is again 156
    // pixels.
    return {width, width * kPictureSize.x / kPictureSize.y};
}

/// The sample advertisement's picture: a bright day over green hills, with a body bouncing up
/// a few platforms towards a star.
std::shared_ptr<const engine::Sprite> AdPicture() {
    // The static local runs the lambda on the first call only; later calls share the same
    // immutable sprite.
    static const std::shared_ptr<const engine::Sprite> picture = [] {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "LocalAdPicture";
        sprite->size = {kPictureSize.x / 100.0f, kPictureSize.y / 100.0f};
        auto& s = sprite->shapes;
        // Coordinates have their origin in the picture's centre with y upwards: the ground strip
        // at y -0.44 with height 0.12 covers -0.5 to -0.38, ending on the bottom edge. Shapes are
        // listed from backdrop to detail, so keep the order when adding one.
        s.push_back(MakeShape(ShapeKind::Rect, {0.0f, 0.0f}, {1.0f, 1.0f}, palette::kBlueLight));
        s.push_back(MakeShape(ShapeKind::Rect, {0.0f, 0.3f}, {1.0f, 0.4f}, palette::kBlue.WithAlpha(0.35f)));
        s.push_back(MakeShape(ShapeKind::Ellipse, {0.3f, 0.22f}, Round(0.2f), palette::kAccentLight));
        s.push_back(MakeShape(ShapeKind::Ellipse, {0.3f, 0.22f}, Round(0.14f), palette::kAccent));
        s.push_back(MakeShape(ShapeKind::Ellipse, {-0.28f, 0.3f}, {0.2f, 0.1f}, palette::kText.WithAlpha(0.9f)));
        s.push_back(MakeShape(ShapeKind::Ellipse, {-0.19f, 0.33f}, {0.16f, 0.12f}, palette::kText.WithAlpha(0.9f)));
        s.push_back(MakeShape(ShapeKind::Triangle, {-0.2f, -0.22f}, {0.6f, 0.5f}, palette::kGo));
        s.push_back(MakeShape(ShapeKind::Triangle, {0.22f, -0.26f}, {0.56f, 0.42f}, palette::kGoDark));
        s.push_back(MakeShape(ShapeKind::Rect, {0.0f, -0.44f}, {1.0f, 0.12f}, palette::kGoDeep));
        s.push_back(MakeShape(ShapeKind::RoundedRect, {-0.3f, -0.12f}, {0.2f, 0.07f}, palette::kGoDark, 0.5f));
        s.push_back(MakeShape(ShapeKind::RoundedRect, {0.02f, 0.04f}, {0.2f, 0.07f}, palette::kBlueDark, 0.5f));
        s.push_back(MakeShape(ShapeKind::RoundedRect, {-0.02f, 0.02f}, {0.2f, 0.07f}, palette::kBlue, 0.5f));
        s.push_back(MakeShape(ShapeKind::RoundedRect, {-0.34f, -0.14f}, {0.2f, 0.07f}, palette::kGoLight, 0.5f));
        // The outline disc is 0.085 wide and the body on it 0.07, which leaves a rim of 0.0075
        // picture widths, about 6 pixels, all round.
        s.push_back(MakeShape(ShapeKind::Ellipse, {-0.16f, 0.12f}, Round(0.085f), palette::kBodyOutline));
        s.push_back(MakeShape(ShapeKind::Ellipse, {-0.16f, 0.12f}, Round(0.07f), palette::kBodyCream));
        s.push_back(MakeShape(ShapeKind::Ellipse, {-0.175f, 0.13f}, Round(0.012f), palette::kBodyOutline));
        s.push_back(MakeShape(ShapeKind::Ellipse, {-0.145f, 0.13f}, Round(0.012f), palette::kBodyOutline));
        Shape star = MakeShape(ShapeKind::Star, {0.14f, 0.3f}, Round(0.1f), palette::kAccent);
        star.innerRatio = 0.48f;
        s.push_back(star);
        return std::shared_ptr<const engine::Sprite>(std::move(sprite));
    }();
    return picture;
}

}  // namespace

bool LocalAdOverlay::Open(bool rewarded, float rewardSeconds, std::function<void()> onRewardEarned,
                          std::function<void()> onClosed) {
    engine::GameObject* panel = panel_.Get();
    // A refusal comes before any member is touched, so the running ad keeps its callbacks and
    // countdown. It also covers a call made before Awake has built the panel.
    if (open_ || panel == nullptr) return false;
    open_ = true;
    rewarded_ = rewarded;
    rewardEarned_ = false;
    // Zero, negative and NaN durations all become 0. Such an ad still does not earn inside Open:
    // the next Update finds the time used up and pays out there.
    remaining_ = rewardSeconds > 0.0f ? rewardSeconds : 0.0f;
    // No countdown value can equal -1, so the first RefreshCaption writes its text even if the
    // former ad stopped on the same second.
    shownSeconds_ = -1;
    onRewardEarned_ = std::move(onRewardEarned);
    onClosed_ = std::move(onClosed);
    panel->SetActive(true);
    RefreshCaption();
    if (engine::GameObject* card = card_.Get()) {
        // A short pop in real time: the game beneath may be paused.
        card->transform().SetLocalScale({0.9f, 0.9f, 1.0f});
        engine::Tweens::ScaleUniform(card, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetRealtime();
    }
    return true;
}

void LocalAdOverlay::Close() {
    if (!open_) return;
    // Cleared before anything else runs, so a nested Close returns at once and the closed callback
    // finds the overlay ready to open.
    open_ = false;
    if (engine::GameObject* panel = panel_.Get()) panel->SetActive(false);
    // Drops a reward that was not earned yet. The rewardEarned_ flag stays as it is, so
    // RewardEarned can still be asked after closing, until the next Open resets it.
    onRewardEarned_ = nullptr;
    // Moved out first: the callback may open the overlay again.
    std::function<void()> closed = std::move(onClosed_);
    // A moved-from std::function has an unspecified value, hence the explicit reset. It must stay
    // ahead of the call, or it would wipe the callback stored by an Open made from inside closed.
    onClosed_ = nullptr;
    if (closed) closed();
}

// The result is a reference, so a missing text needs a string that outlives the call, which the
// static provides. Otherwise it refers to the live caption and changes with it; copy it to keep a
// value.
const std::string& LocalAdOverlay::Caption() const {
    static const std::string empty;
    const engine::Text* text = txtCaption_.Get();
    return text != nullptr ? text->text : empty;
}

void LocalAdOverlay::Awake() {
    Build();
}

void LocalAdOverlay::Update() {
    // Plain ads have no countdown, and an earned one stops here, which keeps the reward from being
    // given twice.
    if (!open_ || !rewarded_ || rewardEarned_) return;
    // Unscaled time keeps the countdown running while the game's time scale is 0.
    remaining_ -= engine().UnscaledDeltaTime();
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        // Flag and caption are settled before the callback, which may close the overlay or open
        // another ad. For the same reason nothing is read or written after it.
        rewardEarned_ = true;
        RefreshCaption();
        std::function<void()> earned = std::move(onRewardEarned_);
        onRewardEarned_ = nullptr;
        if (earned) earned();
        return;
    }
    RefreshCaption();
}

void LocalAdOverlay::RefreshCaption() {
    engine::Text* text = txtCaption_.Get();
    if (text == nullptr) return;
    if (!rewarded_) {
        text->text = "You can close this ad at any time";
        text->color = palette::kTextDark.WithAlpha(0.55f);
        text->fontSize = 42.0f;
        text->bold = false;
        return;
    }
    // Size and weight are set ahead of the early return below because a plain ad shown earlier
    // leaves the smaller, regular style behind.
    text->fontSize = 56.0f;
    text->bold = true;
    if (rewardEarned_) {
        text->text = "Reward earned!";
        text->color = palette::kGoDark;
        return;
    }
    // Rounding up shows a started second as whole: 2.4 seconds left reads "Reward in 3", exactly
    // 2.0 reads "Reward in 2". A 0 can appear only when the ad opens with no time to wait.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    text->text = "Reward in " + std::to_string(seconds);
    text->color = palette::kAccentDark;
}

void LocalAdOverlay::Build() {
    engine::GameObject& root = gameObject();
    engine::GameObject& panel = kit::MakeRect(root, "AdPanel", Place::Stretch());
    panel_ = &panel;
    // The opaque backdrop is the press target of the whole screen, so nothing beneath is reached.
    kit::MakeScreenCover(panel, "Backdrop", palette::kCover);
    constexpr int kBands = 8;
    for (int i = 0; i < kBands; ++i) {
        // Band i covers the i-th eighth of the height and is 2 units taller than that, so
        // neighbours overlap and no seam shows. For i = 3 it spans 0.375 to 0.5 and takes the
        // colour at 0.375 * 0.8 = 0.3; the last band reaches 0.7.
        const float t0 = static_cast<float>(i) / kBands, t1 = static_cast<float>(i + 1) / kBands;
        const engine::Color c = engine::Color::Lerp(palette::kDuskHigh, palette::kDuskLow, t0 * 0.8f);
        kit::MakeImage(panel, "Band" + std::to_string(i), {{0, t0}, {1, t1}, {0, 0}, {0, 2}, {0.5f, 0.5f}}, c)
            .raycastTarget = false;
    }

    kit::MakeImage(panel, "AdBadge", {{0, 1}, {0, 1}, {120, -100}, {110, 64}, {0.5f, 0.5f}}, palette::kAccent,
                   kit::RoundedSprite(0.5f))
        .raycastTarget = false;
    kit::MakeText(panel, "AdBadgeText", {{0, 1}, {0, 1}, {120, -100}, {110, 64}, {0.5f, 0.5f}}, "Ad", 40.0f,
                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    kit::MakeText(panel, "AdLabel", {{0, 1}, {0, 1}, {200, -100}, {600, 64}, {0, 0.5f}}, "Advertisement", 42.0f,
                  palette::kTextMuted, engine::TextAlignment::MiddleLeft);

    // The card's height is shared out by hand. Measured from its top, the picture ends at 520, the
    // caption covers 855 to 945 and the button 1010 to 1170 of 1240, so a taller element means
    // moving those below it.
    engine::GameObject& card = kit::MakeRect(panel, "Card", Place::At({0.5f, 0.5f}, {0, -20}, {880, 1240}));
    card_ = &card;
    kit::MakeImage(card, "Shadow", {{0, 0}, {1, 1}, {0, -18}, {0, 0}, {0.5f, 0.5f}}, palette::kCardShade,
                   kit::RoundedSprite(0.08f))
        .raycastTarget = false;
    kit::MakeImage(card, "Face", Place::Stretch(), palette::kCard, kit::RoundedSprite(0.08f)).raycastTarget = false;
    kit::MakeImage(card, "Picture", {{0.5f, 1}, {0.5f, 1}, {0, -285}, kPictureSize, {0.5f, 0.5f}}, palette::kText,
                   AdPicture())
        .raycastTarget = false;
    kit::MakeText(card, "Headline", {{0.5f, 1}, {0.5f, 1}, {0, -600}, {780, 100}, {0.5f, 0.5f}}, "Your ad here", 76.0f,
                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    kit::MakeText(card, "Body", {{0.5f, 1}, {0.5f, 1}, {0, -745}, {760, 170}, {0.5f, 0.5f}},
                  "A sample ad from the game's built-in ad network.\nNothing leaves this device.", 44.0f,
                  palette::kTextDark.WithAlpha(0.75f), engine::TextAlignment::MiddleCenter);
    // Starts empty; RefreshCaption supplies text, colour and size at each Open.
    engine::Text& caption = kit::MakeText(card, "Caption", {{0.5f, 1}, {0.5f, 1}, {0, -900}, {780, 90}, {0.5f, 0.5f}},
                                          "", 56.0f, palette::kAccentDark, engine::TextAlignment::MiddleCenter, true);
    txtCaption_ = &caption;
    // The button's callback holds a Ref instead of a bare this, so a press after the overlay is
    // gone does nothing.
    engine::Ref<LocalAdOverlay> self(this);
    btnClose_ = &kit::MakeButton(card, "BtnClose", Place::At({0.5f, 0.0f}, {0, 150}, {480, 160}), "Close",
                                 palette::kBlue, palette::kBlueDark, [self] {
                                     if (self) self->Close();
                                 });
    // Only the child panel is hidden. The object carrying this component is left alone, and Open
    // needs just this one switch to bring everything back.
    panel.SetActive(false);
}

}  // namespace game
