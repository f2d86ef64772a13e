/*
 * Builds the popup as a tree of objects under a given root: a framed card, a status text, a bar
 * made of a track with a fill inside, and two buttons. The builder adds a PopupVerifyLevel
 * component to the root and stores pointers to these parts in it, and the buttons call back into
 * that same component through a checked reference.
 */
#include "game/content/editor/VerifyPopup.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/base/PopupKit.h"
#include "game/editor/PopupVerifyLevel.h"
#include "game/look/EditorIcons.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using kit::Place;

constexpr float kCardHeight = 700.0f;
constexpr engine::Vector2 kButtonSize{360.0f, 150.0f};

void BuildVerifyLevel(GameObject& root) {
    auto& popup = root.AddComponent<PopupVerifyLevel>();
    GameObject& card = popupkit::MakeFrame(root, popup, "Verify", kCardHeight);
    // The click handlers run long after this function has returned, so they copy this reference
    // and test it before use.
    const engine::Ref<PopupVerifyLevel> self(&popup);
    popup.txtStatus = &kit::MakeText(card, "TxtStatus", Place::At({0.5f, 1.0f}, {0, -250}, {720, 170}),
                                     PopupVerifyLevel::kSearching, 42.0f, palette::kTextDark);

    GameObject& track = kit::MakeImage(card, "ProgressBar", Place::At({0.5f, 1.0f}, {0, -390}, {640, 44}),
                                       palette::kCardShade, kit::RoundedSprite(0.5f))
                            .gameObject();
    // Anchored to the track's left edge at full height with zero width, so the bar starts empty.
    // The pivot on the left makes it grow rightwards: a width of 320 would cover half of the 640
    // track.
    engine::Image& fill = kit::MakeImage(track, "Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}}, palette::kAccent,
                                         kit::RoundedSprite(0.5f));
    fill.raycastTarget = false;
    popup.objBar = &track;
    popup.barFill = fill.gameObject().GetComponent<engine::RectTransform>();

    // Takes the same place and size as BtnOk, so the two overlap whenever both are active. The
    // popup keeps the whole game object of each.
    popup.objCancel = &popupkit::BindKey(popupkit::MakeIconButton(
                                             card, "BtnCancel", Place::At({0.5f, 0.0f}, {0, 140}, kButtonSize),
                                             "Cancel", menukit::IconClose(), palette::kDanger, palette::kDangerDark,
                                             [self] {
                                                 if (self) self->OnBtnClicked_cancel();
                                             },
                                             false),
                                         KeyAction::Back)
                           .gameObject();
    // BindKey hands back the button it was given, which lets the calls nest. OK answers both Back
    // and Confirm, while Cancel answers Back alone.
    popup.objOk =
        &popupkit::BindKey(popupkit::BindKey(popupkit::MakeIconButton(
                                                 card, "BtnOk", Place::At({0.5f, 0.0f}, {0, 140}, kButtonSize), "OK",
                                                 sprites::IconCheck(), palette::kGo, palette::kGoDark,
                                                 [self] {
                                                     if (self) self->OnBtnClicked_ok();
                                                 },
                                                 false),
                                             KeyAction::Back),
                           KeyAction::Confirm)
             .gameObject();
}

}  // namespace

const engine::Template& PopupVerifyLevelTemplate() {
    static const engine::Template t("PopupVerifyLevel", BuildVerifyLevel);
    return t;
}

}  // namespace game
