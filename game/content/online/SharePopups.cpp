/*
 * Builds the two popups around sharing a level: one that follows the sharing and one that explains
 * why a level can't be shared yet. Both use the same card height, the same badge with a message
 * and the same ok button, so their layout is set once in the constants and helpers. The share
 * popup stacks four panels on the same area and hands them to PopupShareLevel, while the other
 * popup puts its single message straight on the card.
 */
#include "game/content/online/SharePopups.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/base/PopupKit.h"
#include "game/gameplay/RotateObject.h"
#include "game/look/EditorIcons.h"
#include "game/look/MenuKit.h"
#include "game/look/OnlineIcons.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"
#include "game/online/PopupNotEligibleShare.h"
#include "game/online/PopupShareLevel.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using kit::Place;

// At 300 degrees per second a full turn takes 1.2 seconds.
constexpr float kSpinSpeed = -300.0f;  // degrees per second, clockwise
// Reference pixels of the two popups' cards: the title on top, a round badge, the message, the ok button.
constexpr float kCardHeight = 930.0f;
constexpr float kBadgeSize = 180.0f;
// Measured to the badge's centre: with a size of 180 it covers 210 to 390 from the top, just short
// of the message at 400.
constexpr float kBadgeFromTop = 300.0f;
constexpr float kMessageTop = 400.0f;     // from the card's top
constexpr float kMessageBottom = 300.0f;  // from the card's bottom, above the verified line and the button
constexpr float kMessageSize = 46.0f;

/// A round badge with an icon under the title, over a message, on `parent` (the card or a panel filling it).
void MakeBadgeMessage(GameObject& parent, Color badge, const sprites::SpritePtr& icon, const std::string& message) {
    engine::Image& disc =
        kit::MakeImage(parent, "Badge", Place::At({0.5f, 1.0f}, {0, -kBadgeFromTop}, {kBadgeSize, kBadgeSize}), badge,
                       kit::CircleSprite());
    disc.raycastTarget = false;
    kit::MakeImage(disc.gameObject(), "Icon", Place::Stretch(kBadgeSize * 0.22f), palette::kText, icon).raycastTarget =
        false;
    // 930 - 400 - 300 = 230 for the message, which is anchored to the card's bottom with its
    // centre at 300 + 115 = 415. Changing the card height alone therefore stretches or squeezes
    // the message and leaves the badge and button at their edges.
    const float height = kCardHeight - kMessageTop - kMessageBottom;
    kit::MakeText(parent, "Message", {{0, 0}, {1, 0}, {0, kMessageBottom + height * 0.5f}, {-80, height}, {0.5f, 0.5f}},
                  message, kMessageSize, palette::kTextDark);
}

/// One panel of the share popup, filling the card.
GameObject& MakePanel(GameObject& card, const std::string& name, Color badge, const sprites::SpritePtr& icon,
                      const std::string& message) {
    // The panel fills the card, so offsets measured from the card's edges hold inside it too.
    GameObject& panel = kit::MakeRect(card, name, Place::Stretch());
    MakeBadgeMessage(panel, badge, icon, message);
    return panel;
}

// Adds the button both popups close their layout with. It covers 75 to 225 from the card's bottom,
// and the Back and Confirm keys are both bound to it.
void MakeOkButton(GameObject& card, std::function<void()> onClick) {
    engine::Button& ok = kit::MakeButton(card, "BtnOk", Place::At({0.5f, 0.0f}, {0, 150}, {400, 150}), "OK",
                                         palette::kBlue, palette::kBlueDark, std::move(onClick));
    popupkit::BindKey(popupkit::BindKey(ok, KeyAction::Back), KeyAction::Confirm);
}

void BuildShareLevel(GameObject& root) {
    auto& popup = root.AddComponent<PopupShareLevel>();
    GameObject& card = popupkit::MakeFrame(root, popup, "Share Level", kCardHeight);
    // The four panels lie on top of each other and none is hidden here; they are meant to be seen
    // one at a time, through the pointers stored on the popup.
    GameObject& sharing = MakePanel(card, "Sharing", palette::kBlue, sprites::IconSpinner(),
                                    "Sending your level\nto the other players...");
    // The spinner turns on its own object, so the badge stays still.
    if (engine::Transform* icon = sharing.transform().Find("Badge/Icon")) {
        // The path above repeats the names given in MakeBadgeMessage. If either name changes
        // there, Find comes back empty and the icon just stays still, without an error.
        auto& spin = icon->gameObject().AddComponent<RotateObject>();
        spin.obj = &icon->gameObject();
        spin.rotateSpeed = kSpinSpeed;
    }
    popup.objSharing = &sharing;
    popup.objShareSuccess = &MakePanel(card, "ShareSuccess", palette::kGo, sprites::IconCheck(),
                                       "Your level is online!\nPlayers everywhere\ncan try it now.");
    popup.objShareFail = &MakePanel(card, "ShareFail", palette::kDanger, menukit::IconClose(),
                                    "The level could not be shared.\nPlease try again later.");
    popup.objNeedsConnection = &MakePanel(card, "ShareNeedsConnection", palette::kAccent, sprites::IconGlobe(),
                                          PopupShareLevel::kNeedsConnection);
    // A child of the card and not of a panel, so switching panels doesn't hide it. It covers 240
    // to 296 from the bottom, between the button and the message.
    popup.txtVerified = &kit::MakeText(card, "TxtVerified", Place::At({0.5f, 0.0f}, {0, 268}, {760, 56}), "", 36.0f,
                                       palette::kIconGrey);
    const engine::Ref<PopupShareLevel> self(&popup);
    // The handler holds a Ref and tests it, so a click does nothing once the popup is gone.
    MakeOkButton(card, [self] {
        if (self) self->OnBtnClicked_ok();
    });
}

void BuildNotEligible(GameObject& root) {
    auto& popup = root.AddComponent<PopupNotEligibleShare>();
    GameObject& card = popupkit::MakeFrame(root, popup, "Not ready yet", kCardHeight);
    // This only words the rule; the limit of 5 blocks is not checked here, so the text has to be
    // kept in step with the code that does.
    MakeBadgeMessage(card, palette::kAccent, sprites::IconShare(),
                     "A level can be shared once it\nhas at least 5 blocks, and one\nof them is the finish rope.");
    const engine::Ref<PopupNotEligibleShare> self(&popup);
    MakeOkButton(card, [self] {
        if (self) self->OnBtnClicked_ok();
    });
}

}  // namespace

const engine::Template& PopupShareLevelTemplate() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const engine::Template t("PopupShareLevel", BuildShareLevel);
    return t;
}

const engine::Template& PopupNotEligibleShareTemplate() {
    static const engine::Template t("PopupNotEligibleShare", BuildNotEligible);
    return t;
}

}  // namespace game
