/*
 * Builds three editor popups in code and hands each out as a template that is made on first
 * request and shared after that. A builder adds the popup component to the root, creates the
 * widgets under it and stores pointers to them in the component's fields. Control comes back
 * through button callbacks, which hold a Ref to the popup and test it before calling a handler.
 * The two block menus lie over a full-screen dismiss button; the level-pass popup uses the common
 * frame and adds a star bar, a particle pool and the settings of the star flight.
 */
#include "game/content/editor/EditorPopups.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/base/PopupKit.h"
#include "game/content/editor/EditorContent.h"
#include "game/editor/PopupBlockOnMenuAction.h"
#include "game/editor/PopupBlockOnSceneAction.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/look/EditorIcons.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"
#include "game/ui/ProgressBar.h"
#include "game/util/ObjectPool.h"

namespace game {

namespace {

using engine::Color;
using engine::Ease;
using engine::GameObject;
using kit::Place;

// The size and gap also set the button spacing and the edge margin of the block menu, so a change
// here carries through to both.
constexpr engine::Vector2 kActionSize{150.0f, 150.0f};
constexpr float kActionGap = 30.0f;
constexpr float kActionLift = 150.0f;  // the buttons stand above the finger, not under it

/// A see-through button over the whole screen: a tap beside the menu closes it.
void MakeDismiss(GameObject& root, std::function<void()> onClick) {
    // Both callers make this before the menu's own widgets. Later siblings draw on top, so a menu
    // button wins over this layer where the two overlap.
    engine::Image& img = kit::MakeImage(root, "Dismiss", Place::Stretch(), Color{0.0f, 0.0f, 0.0f, 0.18f});
    auto& dismiss = img.gameObject().AddComponent<engine::Button>();
    dismiss.targetGraphic = &img;
    dismiss.pressedColor = Color{1, 1, 1, 1};
    dismiss.onClick.AddListener(std::move(onClick));
}

/// A round icon button with a caption on a dark tag beneath it.
void MakeActionButton(GameObject& parent, const std::string& name, float x, const std::string& caption,
                      const sprites::SpritePtr& icon, Color face, Color shade, std::function<void()> onClick) {
    // Anchored to the bottom middle of the parent: x counts from its centre line, and the lift is
    // measured from its lower edge.
    menukit::MakeIconButton(parent, name, Place::At({0.5f, 0.0f}, {x, kActionLift}, kActionSize), face, shade, icon,
                            0.55f, std::move(onClick), true);
    // The tag sits 108 below the button's centre, at 150 - 108 = 42. Half the button is 75 and
    // half the tag 26, which leaves a gap of 108 - 75 - 26 = 7 between them.
    GameObject& tag =
        kit::MakeImage(parent, name + "Tag", Place::At({0.5f, 0.0f}, {x, kActionLift - 108.0f}, {170, 52}),
                       palette::kInk.WithAlpha(0.85f), kit::RoundedSprite(0.5f))
            .gameObject();
    tag.GetComponent<engine::Image>()->raycastTarget = false;
    kit::MakeText(tag, "Label", Place::Stretch(), caption, 32.0f, palette::kText, engine::TextAlignment::MiddleCenter,
                  true);
}

// The dismiss layer comes first, then one rect holding both the pointer and the button, so that
// moving the rect moves the two together.
void BuildBlockOnMenuAction(GameObject& root) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    auto& popup = root.AddComponent<PopupBlockOnMenuAction>();
    // Captured by value, because the callbacks run after this function has returned and its locals
    // are gone.
    const engine::Ref<PopupBlockOnMenuAction> self(&popup);
    MakeDismiss(root, [self] {
        if (self) self->OnBtnClicked_cancel();
    });
    // Over the palette's top edge, as wide as a tile; the popup moves it sideways above the chosen one.
    GameObject& deploy = kit::MakeRect(root, "BtnDeploy",
                                       Place::At({0.5f, 0.0f}, {0, editorlayout::kPaletteHeight + 80.0f}, {196, 140}));
    // The quarter turn makes the play triangle point down at the palette. Turned, it is 56 high
    // and reaches from -32 to 24 around its centre at -4, so its top 4 units tuck under the
    // button, which starts at 20 and is made later.
    kit::MakeImage(deploy, "Pointer", Place::At({0.5f, 0.0f}, {0, -4}, {56, 48}), palette::kGoDark, menukit::IconPlay())
        .transform()
        .SetLocalRotation(-90.0f);
    // The button fills the rect's width, is 20 shorter and moved up by 10: of the 140 units of
    // height it covers 20 to 140 and leaves the strip below to the pointer.
    popupkit::BindKey(kit::MakeButton(
                          deploy, "BtnPlace", {{0, 0}, {1, 1}, {0, 10}, {0, -20}, {0.5f, 0.5f}}, "Place", palette::kGo,
                          palette::kGoDark,
                          [self] {
                              if (self) self->OnBtnClick_deploy();
                          },
                          50.0f),
                      KeyAction::Confirm);
    // Both fields name the same rect, so whatever the popup does to either one affects the button
    // and its pointer alike.
    popup.btnDeploy = &deploy;
    popup.content = &deploy;
}

// Same order as in the placing menu: the dismiss layer first, then the buttons that must lie above
// it.
void BuildBlockOnSceneAction(GameObject& root) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    auto& popup = root.AddComponent<PopupBlockOnSceneAction>();
    const engine::Ref<PopupBlockOnSceneAction> self(&popup);
    MakeDismiss(root, [self] {
        if (self) self->OnBtnClicked_cancel();
    });
    // Both anchors are the screen's lower left corner and the pivot is the bottom middle. The
    // anchored position is therefore the point, counted from that corner, on which the menu
    // stands, and the buttons rise above it by kActionLift.
    GameObject& buttons = kit::MakeRect(root, "BtnParent", {{0, 0}, {0, 0}, {0, 0}, {400, 260}, {0.5f, 0.0f}});
    // Half the distance between the button centres: (150 + 30) / 2 = 90, so they sit at -90 and 90
    // with 30 free between their edges.
    const float half = (kActionSize.x + kActionGap) * 0.5f;
    MakeActionButton(buttons, "BtnMove", -half, "Move", sprites::IconMove(), palette::kBlue, palette::kBlueDark,
                     [self] {
                         if (self) self->OnBtnClick_move();
                     });
    MakeActionButton(buttons, "BtnRemove", half, "Remove", sprites::IconTrash(), palette::kDanger, palette::kDangerDark,
                     [self] {
                         if (self) self->OnBtnClicked_remove();
                     });
    popup.btnParent = &buttons;
    popup.content = &buttons;
    // Reach of the menu to either side of its middle, plus 12 to spare: 90 + 75 + 12 = 177. The
    // caption tags are wider than the buttons and reach 90 + 85 = 175, which still fits; wider
    // tags would need a larger margin.
    popup.edgeMargin = half + kActionSize.x * 0.5f + 12.0f;
}

// --- the level-pass popup of custom levels ---

/// A flying star particle: no rect of its own, so the flight moves it freely.
const engine::Template& StarParticleTemplate() {
    static const engine::Template t("StarParticle", [](GameObject& root) {
        kit::MakeImage(root, "Star", Place::At({0.5f, 0.5f}, {0, 0}, {110, 110}), palette::kText, sprites::IconStar())
            .raycastTarget = false;
    });
    return t;
}

/// The star bar: a star icon, a track that fills gold, and the count. The bar has no rect of its
/// own, so its shakes are not undone by the layout.
ProgressBar& MakeStarBar(GameObject& card, float y) {
    GameObject& barObj = card.engine().CreateObject("StarBar", &card.transform());
    // Without a rect there is no anchor to use, so y is a plain local offset from the card's
    // origin.
    barObj.transform().SetLocalPosition({0.0f, y, 0.0f});
    auto& bar = barObj.AddComponent<ProgressBar>();
    // The parent has no rect to anchor to, so the track gets an empty placement and then its size
    // and local position by hand.
    engine::Image& track = kit::MakeImage(barObj, "Track", {}, palette::kInk, kit::RoundedSprite(0.5f));
    track.raycastTarget = false;
    auto* trackRect = track.gameObject().GetComponent<engine::RectTransform>();
    trackRect->sizeDelta = {560.0f, 88.0f};
    track.transform().SetLocalPosition({40.0f, 0.0f, 0.0f});
    // Anchored to the track's left edge over its full height, and 16 smaller: 88 - 16 = 72 high, 8
    // clear above and below. With the right anchor at 1 the width is 560 - 16 = 544, so the 8
    // units of offset set below leave 8 free at both ends.
    engine::Image& fill = kit::MakeImage(track.gameObject(), "Fill", {{0, 0}, {0, 1}, {0, 0}, {-16, -16}, {0.0f, 0.5f}},
                                         palette::kAccent, kit::RoundedSprite(0.5f));
    fill.raycastTarget = false;
    fill.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {8.0f, 0.0f};
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    slider.fillRect = fill.gameObject().GetComponent<engine::RectTransform>();
    // The slider only displays the progress; the player cannot drag it.
    slider.interactable = false;
    bar.slider = &slider;
    bar.txtValue = &kit::MakeText(track.gameObject(), "Value", Place::Stretch(), "", 46.0f, palette::kText,
                                  engine::TextAlignment::MiddleCenter, true);
    // Made after the track so that it draws over it. The icon spans -335 to -205 and the track
    // -240 to 320, so the star covers the first 35 units of the track.
    engine::Image& icon = kit::MakeImage(barObj, "Ico", {}, palette::kText, sprites::IconStar());
    icon.raycastTarget = false;
    icon.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {130.0f, 130.0f};
    icon.transform().SetLocalPosition({-270.0f, 0.0f, 0.0f});
    bar.objIco = &icon.gameObject();
    return bar;
}

void BuildPlayPassPreview(GameObject& root) {
    auto& popup = root.AddComponent<PopupPlayPassPreviewMode>();
    GameObject& card = popupkit::MakeFrame(root, popup, "Level Complete!", 840.0f);
    kit::MakeText(card, "Message", {{0, 1}, {1, 1}, {0, -215}, {-120, 80}, {0.5f, 0.5f}}, "You made it to the top!",
                  52.0f, palette::kTextDark);
    popup.progressStar = &MakeStarBar(card, 50.0f);
    kit::MakeText(card, "StarsCaption", Place::At({0.5f, 0.5f}, {40, -50}, {560, 56}), "Stars collected", 40.0f,
                  palette::kIconGrey);
    popupkit::AddHomeReplay(card, popup);
    // Made last, so the stars fly over everything else; they burst out from below the title.
    GameObject& poolObj = root.engine().CreateObject("StarPool", &card.transform());
    // The pool sits at 200 and the bar at 50, both in the card's space, so the stars start 150
    // above the bar.
    poolObj.transform().SetLocalPosition({0.0f, 200.0f, 0.0f});
    auto& pool = poolObj.AddComponent<ObjectPool>();
    // The pool is given a pointer, which stays valid because the template is a function-local
    // static.
    pool.prefab = &StarParticleTemplate();
    popup.poolStars = &pool;
    FlyToProgressBarConfig& fly = popup.starFlyCfg;
    fly.maxNParticles = 12;
    fly.spawnParticlesRate = 0.16f;
    // The flight has two legs. On the first, OutQuad slows the star toward the end while it grows
    // from 0.2 of its size, 22 of 110 units, and OutBack carries the growth briefly past its
    // target.
    fly.move1Distance = 150.0f;
    fly.move1Time = 0.3f;
    fly.move1Ease = Ease::OutQuad;
    fly.scale1Begin = 0.2f;
    fly.scale1Ease = Ease::OutBack;
    fly.rotation1Begin = -140.0f;
    fly.rotation1Ease = Ease::OutCubic;
    // On the second leg InQuad speeds the star up toward the end while it shrinks to 0.55, about
    // 60 units. The two moves last 0.3 + 0.42 = 0.72 together.
    fly.move2Time = 0.42f;
    fly.move2Ease = Ease::InQuad;
    fly.scale2End = 0.55f;
    fly.scale2Ease = Ease::InQuad;
    fly.rotation2End = 0.0f;
    fly.rotation2Ease = Ease::Linear;
    popup.shakeProgressCfg = {0.05f, 10.0f, {Ease::OutQuad, Ease::InOutQuad, Ease::InOutQuad, Ease::OutQuad}};
}

}  // namespace

const engine::Template& PopupBlockOnMenuActionTemplate() {
    static const engine::Template t("PopupBlockOnMenuAction", BuildBlockOnMenuAction);
    return t;
}

const engine::Template& PopupBlockOnSceneActionTemplate() {
    static const engine::Template t("PopupBlockOnSceneAction", BuildBlockOnSceneAction);
    return t;
}

const engine::Template& PopupPlayPassPreviewModeTemplate() {
    static const engine::Template t("PopupPlayPassPreviewMode", BuildPlayPassPreview);
    return t;
}

}  // namespace game
