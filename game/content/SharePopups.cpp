/*
 * Builds the object trees of two popups: one follows the sending of a level to its success or
 * failure, the other tells the player what a level still needs. Both builders put the popup
 * component on the root first, because the frame maker takes it, then fill the card they get back.
 * The public functions wrap these builders in templates that other code can hold by reference.
 */
#include "game/content/SharePopups.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/PopupKit.h"
#include "game/content/Popups.h"
#include "game/gameplay/RotateObject.h"
#include "game/look/EditorIcons.h"
#include "game/look/MenuKit.h"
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

// A full turn takes 360 / 300 = 1.2 seconds.
constexpr float kSpinSpeed = -300.0f;  // degrees per second, clockwise

/// One panel of the share popup: a round badge with an icon over a message.
GameObject& MakePanel(GameObject& card, const std::string& name, Color badge, const sprites::SpritePtr& icon,
                      const std::string& message) {
    // Stretched over the card but 240 units shorter and 40 lower, so it starts 160 below the
    // card's top and ends 80 above its bottom.
    GameObject& panel = kit::MakeRect(card, name, {{0, 0}, {1, 1}, {0, -40}, {0, -240}, {0.5f, 0.5f}});
    engine::Image& disc =
        kit::MakeImage(panel, "Badge", Place::At({0.5f, 1.0f}, {0, -110}, {190, 190}), badge, kit::CircleSprite());
    disc.raycastTarget = false;
    kit::MakeImage(disc.gameObject(), "Icon", Place::Stretch(42.0f), palette::kText, icon).raycastTarget = false;
    // The same sums inside the panel: the text area starts 240 below the panel's top, which leaves
    // the upper part to the badge.
    kit::MakeText(panel, "Message", {{0, 0}, {1, 1}, {0, -110}, {-110, -260}, {0.5f, 0.5f}}, message, 48.0f,
                  palette::kTextDark);
    return panel;
}

void BuildShareLevel(GameObject& root) {
    auto& popup = root.AddComponent<PopupShareLevel>();
    GameObject& card = popupkit::MakeFrame(root, popup, "Share Level", 860.0f);
    GameObject& sharing = MakePanel(card, "Sharing", palette::kBlue, sprites::IconSpinner(),
                                    "Sending your level to the other players...");
    // The spinner turns on its own object, so the badge stays still.
    if (engine::Transform* icon = sharing.transform().Find("Badge/Icon")) {
        // The lookup depends on the names "Badge" and "Icon" given in MakePanel; if either is
        // renamed there, the icon is not found and stays still without an error.
        auto& spin = icon->gameObject().AddComponent<RotateObject>();
        spin.obj = &icon->gameObject();
        spin.rotateSpeed = kSpinSpeed;
    }
    // All three panels fill the same area of the card and none is hidden here, so the component
    // needs these fields to tell them apart.
    popup.objSharing = &sharing;
    popup.objShareSuccess = &MakePanel(card, "ShareSuccess", palette::kGo, sprites::IconCheck(),
                                       "Your level is online!\nPlayers everywhere can now try it.");
    popup.objShareFail = &MakePanel(card, "ShareFail", palette::kDanger, menukit::IconClose(),
                                    "The level could not be shared.\nPlease try again later.");
    // The click handler keeps a checked reference instead of a plain pointer, so a click that
    // comes after the popup is gone does nothing.
    const engine::Ref<PopupShareLevel> self(&popup);
    // The button belongs to the card and not to a panel, so one button serves all three states.
    kit::MakeButton(card, "BtnOk", Place::At({0.5f, 0.0f}, {0, 150}, {400, 150}), "OK", palette::kBlue,
                    palette::kBlueDark, [self] {
                        if (self) self->OnBtnClicked_ok();
                    });
}

void BuildNotEligible(GameObject& root) {
    auto& popup = root.AddComponent<PopupNotEligibleShare>();
    GameObject& card = popupkit::MakeFrame(root, popup, "Not ready yet", 820.0f);
    engine::Image& disc = kit::MakeImage(card, "Badge", Place::At({0.5f, 1.0f}, {0, -300}, {170, 170}),
                                         palette::kAccent, kit::CircleSprite());
    disc.raycastTarget = false;
    kit::MakeImage(disc.gameObject(), "Icon", Place::Stretch(36.0f), palette::kText, sprites::IconShare())
        .raycastTarget = false;
    // The text area ends 240 units above the card's bottom, leaving that strip to the button. The
    // wording only states the rule; nothing here checks it.
    kit::MakeText(card, "Message", {{0, 0}, {1, 1}, {0, -20}, {-120, -520}, {0.5f, 0.5f}},
                  "To share a level it needs at least\n5 blocks, and one of them must be\nthe finish rope.", 46.0f,
                  palette::kTextDark);
    const engine::Ref<PopupNotEligibleShare> self(&popup);
    kit::MakeButton(card, "BtnOk", Place::At({0.5f, 0.0f}, {0, 150}, {400, 150}), "OK", palette::kBlue,
                    palette::kBlueDark, [self] {
                        if (self) self->OnBtnClicked_ok();
                    });
}

}  // namespace

const engine::Template& PopupShareLevelTemplate() {
    // Made on the first call and kept, so every caller gets the same template.
    static const engine::Template t("PopupShareLevel", BuildShareLevel);
    return t;
}

const engine::Template& PopupNotEligibleShareTemplate() {
    static const engine::Template t("PopupNotEligibleShare", BuildNotEligible);
    return t;
}

}  // namespace game
