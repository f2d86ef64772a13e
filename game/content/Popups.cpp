/*
 * Holds the recipes for the confirm, fail, level-pass and pause popups, and gathers them with the
 * popups of other folders into one catalogue. A template's function runs when the popup is
 * instantiated: it adds the popup component, builds a card, and stores the parts the component
 * needs in its fields. Button handlers keep a Ref to the component and test it before calling, so
 * a click does nothing once the popup is gone. A scene gets its popups through BuildPopupLayer,
 * whose manager reads the shared catalogue.
 */
#include "game/content/Popups.h"

#include <cmath>
#include <string>

#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GameModesPopup.h"
#include "game/content/base/PopupKit.h"
#include "game/content/editor/EditorPopups.h"
#include "game/content/editor/LevelCodeDialog.h"
#include "game/content/editor/NameDialog.h"
#include "game/content/editor/VerifyPopup.h"
#include "game/content/endless/Endless.h"
#include "game/content/online/DailyBoardPopup.h"
#include "game/content/online/SharePopups.h"
#include "game/editor/PopupBlockOnMenuAction.h"
#include "game/editor/PopupBlockOnSceneAction.h"
#include "game/editor/PopupChangeName.h"
#include "game/editor/PopupPasteLevelCode.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/editor/PopupVerifyLevel.h"
#include "game/endless/PopupDailyClimbResult.h"
#include "game/endless/PopupPlayFailEndlessResult.h"
#include "game/endless/PopupPlayFailEndlessRevive.h"
#include "game/gameplay/ToggleGhostButton.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/online/PopupDailyBoard.h"
#include "game/online/PopupNotEligibleShare.h"
#include "game/online/PopupShareLevel.h"
#include "game/ui/ObjStarFly.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupGameModes.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPause.h"
#include "game/ui/PopupPlayFail.h"
#include "game/ui/PopupPrefabConfig.h"
#include "game/util/ObjectPool.h"

namespace game {

namespace {

using kit::Place;

using popupkit::MakeFrame;
using popupkit::MakeIconButton;

// One template serves both the yes/no question and the plain notice, so all three buttons are
// built and handed to the component.
const engine::Template kConfirm("PopupConfirm", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupConfirm>();
    engine::GameObject& card = MakeFrame(root, popup, "", 640.0f);
    engine::Ref<PopupConfirm> self(&popup);
    // The anchors span the upper half of the card, and the negative size is an inset, 60 units on
    // each side, which keeps the text off the card's edges and above the buttons.
    popup.txtMsg = &kit::MakeText(card, "Message", {{0, 0.5f}, {1, 1}, {0, -40}, {-120, -120}, {0.5f, 0.5f}}, "", 56.0f,
                                  palette::kTextDark, engine::TextAlignment::MiddleCenter);
    using popupkit::BindKey;
    popup.btnYes = &kit::MakeButton(card, "BtnYes", Place::At({0.5f, 0.0f}, {190, 150}, {320, 150}), "Yes",
                                    palette::kGo, palette::kGoDark, [self] {
                                        if (self) self->OnBtnClick_yes();
                                    });
    popup.btnNo = &kit::MakeButton(card, "BtnNo", Place::At({0.5f, 0.0f}, {-190, 150}, {320, 150}), "No",
                                   palette::kDanger, palette::kDangerDark, [self] {
                                       if (self) self->OnBtnClick_no();
                                   });
    // OK is centred between the other two and overlaps both, 190 units from either centre at a
    // width of 380, so the layout works only with OK alone or with the pair.
    popup.btnOk = &kit::MakeButton(card, "BtnOk", Place::At({0.5f, 0.0f}, {0, 150}, {380, 150}), "OK", palette::kBlue,
                                   palette::kBlueDark, [self] {
                                       if (self) self->OnBtnClick_ok();
                                   });
    BindKey(*popup.btnYes, KeyAction::Confirm);
    BindKey(*popup.btnNo, KeyAction::Back);
    // BindKey returns the button it was given, so the calls can be nested. A notice has one
    // answer, so both keys lead to OK, while in a question they are split between Yes and No.
    BindKey(BindKey(*popup.btnOk, KeyAction::Confirm), KeyAction::Back);
});

// The card fits its contents: the title, two lines of message and the buttons, no empty band.
const engine::Template kPlayFail("PopupPlayFail", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupPlayFail>();
    engine::GameObject& card = MakeFrame(root, popup, "Oops!", 940.0f);
    kit::MakeText(card, "Message", Place::At({0.5f, 1.0f}, {0, -240}, {740, 130}),
                  "The climb ended here.\nGive it another go!", 52.0f, palette::kTextDark);
    // How far it got, on a dark plate where the yellow numbers read well.
    engine::Image& plate = kit::MakeImage(card, "ClimbPlate", Place::At({0.5f, 1.0f}, {0, -420}, {740, 150}),
                                          palette::kInk, kit::RoundedSprite(0.3f));
    plate.raycastTarget = false;
    popup.objClimb = &plate.gameObject();
    // Starts empty, as the distance is known only when a run has ended. Being a child of the
    // plate, it is shown and hidden together with it.
    popup.txtClimb = &kit::MakeText(plate.gameObject(), "TxtClimb", Place::Stretch(), "", 46.0f, palette::kText,
                                    engine::TextAlignment::MiddleCenter, true);
    engine::Ref<PopupPlayFail> self(&popup);
    popup.btnWatch = &popupkit::AddWatch(card, Place::At({0.5f, 0.0f}, {0, 345}, {560, 150}), [self] {
        if (self) self->OnBtnClicked_watch();
    });
    popupkit::AddHomeReplay(card, popup);
});

// --- level-pass popup of normal mode ---

constexpr float kStarSize = 210.0f;  // a landed star covers its slot exactly
// Distances from the star's centre. The first lies inside the star, whose half width is 105, so
// the sparks start behind it and come out past its edge.
constexpr float kSparkRadiusFrom = 70.0f;
constexpr float kSparkRadiusTo = 190.0f;
// Serves both as the clip's length and as the time of each closing key, so changing it rescales
// the whole burst.
constexpr float kBurstTime = 0.5f;
// Eight sparks stand 45 degrees apart.
constexpr int kSparks = 8;

/// The burst under a landed star: a golden glow that swells and fades, and sparks that shoot
/// out and fade. It has no rect, so the layout leaves its sparks where the animation puts them.
void BuildStarBurst(engine::GameObject& star, ObjStarFly& fly) {
    engine::GameObject& fx = star.engine().CreateObject("FxExplode", &star.transform());
    // Made before the sparks, so it draws beneath them.
    kit::MakeImage(fx, "Glow", Place::At({0.5f, 0.5f}, {0, 0}, {230, 230}), palette::kAccentLight, kit::CircleSprite())
        .raycastTarget = false;
    engine::AnimationClip clip("Burst", kBurstTime, false);
    // Tracks find their target by the child's name, so these strings must match the names given to
    // the images.
    clip.AnimateScale("Glow", {{0.0f, {0.5f, 0.5f, 1.0f}, engine::Ease::OutCubic}, {kBurstTime, {1.3f, 1.3f, 1.0f}}});
    clip.AnimateColor("Glow", {{0.0f, palette::kAccentLight.WithAlpha(0.75f), engine::Ease::OutCubic},
                               {kBurstTime, palette::kAccentLight.WithAlpha(0.0f)}});
    for (int i = 0; i < kSparks; ++i) {
        // Spreads the sparks evenly round the circle. For i = 2 the angle is a quarter turn, the
        // direction is (0, 1), and the spark travels from (0, 70) to (0, 190).
        const float angle = 2.0f * engine::kPi * static_cast<float>(i) / kSparks;
        const engine::Vector3 dir{std::cos(angle), std::sin(angle), 0.0f};
        const std::string name = "Spark" + std::to_string(i);
        engine::Image& spark =
            kit::MakeImage(fx, name, Place::At({0.5f, 0.5f}, {0, 0}, {84, 84}), palette::kAccent, sprites::Burst());
        spark.raycastTarget = false;
        // Turns each spark to face the way it flies. The angle is in radians and the rotation in
        // degrees, hence the conversion.
        spark.transform().SetLocalRotation(angle * 180.0f / engine::kPi);
        clip.AnimatePosition(
            name, {{0.0f, dir * kSparkRadiusFrom, engine::Ease::OutCubic}, {kBurstTime, dir * kSparkRadiusTo}});
        // A spark of 84 units shrinks from about 101 to about 25 while it flies.
        clip.AnimateScale(name, {{0.0f, {1.2f, 1.2f, 1.0f}}, {kBurstTime, {0.3f, 0.3f, 1.0f}}});
        // InQuad fades slowly at first, so a spark stays bright near the star and vanishes mostly
        // at the end of its path.
        clip.AnimateColor(
            name, {{0.0f, palette::kAccent, engine::Ease::InQuad}, {kBurstTime, palette::kAccent.WithAlpha(0.0f)}});
    }
    auto& anim = fx.AddComponent<engine::Animator>();
    anim.AddState("Burst", std::move(clip));
    anim.SetDefaultState("Burst");
    // Switched off once everything is set up, so no burst shows while the star is still on its
    // way. The star component gets the object to turn on.
    fx.SetActive(false);
    fly.objFxExplode = &fx;
}

/// The pooled flying star: it comes in small and tilted from below its slot and lands upright.
const engine::Template kStarFly("StarFly", [](engine::GameObject& root) {
    auto& fly = root.AddComponent<ObjStarFly>();
    fly.fxDuration = 0.45f;
    fly.easeMove = engine::Ease::OutCubic;
    // OutBack runs a little past the final size and settles back, which gives the landing a small
    // pop.
    fly.easeScale = engine::Ease::OutBack;
    fly.easeRotate = engine::Ease::OutCubic;
    fly.startPosition = {260.0f, 460.0f};
    // The star of 210 units starts about 74 units wide.
    fly.startScale = 0.35f;
    fly.startRotation = -150.0f;
    // Built before the star image, since later children draw on top and the burst belongs behind
    // the star.
    BuildStarBurst(root, fly);
    engine::Image& star = kit::MakeImage(root, "Star", Place::At({0.5f, 0.5f}, {0, 0}, {kStarSize, kStarSize}),
                                         palette::kText, sprites::IconStar());
    star.raycastTarget = false;
    fly.objStar = &star.gameObject();
});

// The stars are not part of the card when it is built: it holds three empty slots and a pool from
// which the flying stars are taken.
const engine::Template kPlayPassNormal("PopupPlayPassNormalMode", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupPlayPassNormalMode>();
    engine::GameObject& card = MakeFrame(root, popup, "Level Complete!", 1240.0f);
    popup.spawnStarsRate = 0.35f;

    engine::GameObject& slots = kit::MakeRect(card, "StarsParent", Place::At({0.5f, 1.0f}, {0, -345}, {760, 280}));
    const engine::Vector2 slotAt[] = {{-240, -18}, {0, 30}, {240, -18}};  // a little arc, the middle raised
    for (int i = 0; i < 3; ++i) {
        // The slots have the size of a flying star and their centres are 240 apart, which leaves
        // 30 units between neighbours. Change the size and the spacing together.
        kit::MakeImage(slots, "Slot" + std::to_string(i), Place::At({0.5f, 0.5f}, slotAt[i], {kStarSize, kStarSize}),
                       palette::kText, sprites::IconStarEmpty())
            .raycastTarget = false;
    }
    popup.starsParent = &slots;
    kit::MakeText(card, "Message", {{0, 1}, {1, 1}, {0, -545}, {-120, 90}, {0.5f, 0.5f}}, "You made it to the top!",
                  54.0f, palette::kTextDark);
    // The run's time on a dark plate, where the yellow number reads well; a golden rim round it when the
    // time beat the level's best.
    engine::Image& rim = kit::MakeImage(card, "NewBest", Place::At({0.5f, 1.0f}, {0, -660}, {584, 124}),
                                        palette::kAccent, kit::RoundedSprite(0.5f));
    rim.raycastTarget = false;
    // The rim is a sibling of the time plate and not its parent, so hiding it leaves the time on
    // show.
    popup.objNewBest = &rim.gameObject();
    // Made after the rim and on the same centre, so it covers the middle. It is 24 units smaller
    // each way, which leaves a golden edge of 12 units all round.
    engine::Image& plate = kit::MakeImage(card, "TimePlate", Place::At({0.5f, 1.0f}, {0, -660}, {560, 100}),
                                          palette::kInk, kit::RoundedSprite(0.5f));
    plate.raycastTarget = false;
    popup.txtTime = &kit::MakeText(plate.gameObject(), "TxtTime", Place::Stretch(), "", 52.0f, palette::kText,
                                   engine::TextAlignment::MiddleCenter, true);
    engine::Ref<PopupPlayPassNormalMode> self(&popup);
    // Watch and Next share a row: 360 wide with centres 380 apart, they leave a gap of 20.
    popup.btnWatch = &popupkit::AddWatch(card, Place::At({0.5f, 0.0f}, {-190, 375}, {360, 150}), [self] {
        if (self) self->OnBtnClicked_watch();
    });
    popup.btnNextLvl = &MakeIconButton(
        card, "BtnNextLvl", Place::At({0.5f, 0.0f}, {190, 375}, {360, 150}), "Next", sprites::IconNext(), palette::kGo,
        palette::kGoDark,
        [self] {
            if (self) self->OnBtnClick_nextLvl();
        },
        true);
    popupkit::BindKey(*popup.btnNextLvl, KeyAction::Confirm);
    popupkit::AddHomeReplay(card, popup);
    // Made last, so the stars draw above the slots and the buttons.
    auto& starPool = kit::MakeRect(card, "StarFlyPool", Place::Stretch()).AddComponent<ObjectPool>();
    // The pool keeps only a pointer, which is fine because the template is a file-level constant
    // that outlives every popup.
    starPool.prefab = &kStarFly;
    popup.poolStarFly = &starPool;
});

// Resume and the ghost switch are placed from the card's middle, Home and Retry from its bottom
// edge, so a change of card height shifts the two groups against each other.
const engine::Template kPause("PopupPause", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupPause>();
    engine::GameObject& card = MakeFrame(root, popup, "Paused", 820.0f);
    engine::Ref<PopupPause> self(&popup);
    // The end popups' buttons: going on is green, home violet.
    engine::Button& resume = MakeIconButton(
        card, "BtnResume", Place::At({0.5f, 0.5f}, {0, 100}, {520, 160}), "Resume", menukit::IconPlay(), palette::kGo,
        palette::kGoDark,
        [self] {
            if (self) self->OnBtnClick_Resume();
        },
        false);
    // Both keys resume, so the Back key closes the pause instead of leaving the level.
    popupkit::BindKey(popupkit::BindKey(resume, KeyAction::Back), KeyAction::Confirm);
    // The ghost switch, greyed while off.
    engine::Button& ghost = MakeIconButton(card, "BtnGhost", Place::At({0.5f, 0.5f}, {0, -75}, {520, 130}), "Ghost: on",
                                           sprites::PlayerBody(), palette::kBlue, palette::kBlueDark, nullptr, true);
    engine::GameObject& ghostObj = ghost.gameObject();
    ghostObj.SetActive(false);  // the switch reads the setting when enabled, after its fields are set
    auto& toggle = ghostObj.AddComponent<ToggleGhostButton>();
    // The results of both lookups are used without a check, so the button must have children named
    // exactly Icon and Label.
    toggle.imgIco = ghostObj.transform().Find("Icon")->gameObject().GetComponent<engine::Image>();
    // The picture is the same in both states, so only the tint and the label tell them apart.
    toggle.sprOn = toggle.sprOff = sprites::PlayerBody();
    toggle.txtLabel = ghostObj.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    const engine::Ref<ToggleGhostButton> toggleRef(&toggle);
    // The button was made with no handler because the switch did not exist yet, so the click is
    // connected here.
    ghost.onClick.AddListener([toggleRef] {
        if (ToggleGhostButton* t = toggleRef.Get()) t->OnBtnClicked();
    });
    ghostObj.SetActive(true);
    MakeIconButton(
        card, "BtnHome", Place::At({0.5f, 0.0f}, {-190, 140}, {360, 150}), "Home", sprites::IconHome(),
        palette::kViolet, palette::kVioletDark,
        [self] {
            if (self) self->OnBtnClick_Home();
        },
        false);
    // The same level at once, as the end popups' Retry; shown only where the mode can start over.
    popup.objRetry = &MakeIconButton(
                          card, "BtnRetry", Place::At({0.5f, 0.0f}, {190, 140}, {360, 150}), "Retry",
                          sprites::IconReplay(), palette::kBlue, palette::kBlueDark,
                          [self] {
                              if (self) self->OnBtnClick_Retry();
                          },
                          false)
                          .gameObject();
});

}  // namespace

// Built on the first call and not during static initialisation, whose order between source files
// is not fixed. The templates from other folders are fetched through functions at that moment.
const PopupPrefabConfig& PopupCatalogue() {
    static const PopupPrefabConfig catalogue = [] {
        PopupPrefabConfig c;
        // A new popup class needs an entry here, keyed by its type.
        c.Add<PopupConfirm>(kConfirm);
        c.Add<PopupPlayFail>(kPlayFail);
        c.Add<PopupPlayPassNormalMode>(kPlayPassNormal);
        c.Add<PopupPlayFailEndlessResult>(PopupPlayFailEndlessResultTemplate());
        c.Add<PopupPlayFailEndlessRevive>(PopupPlayFailEndlessReviveTemplate());
        c.Add<PopupDailyClimbResult>(PopupDailyClimbResultTemplate());
        c.Add<PopupDailyBoard>(PopupDailyBoardTemplate());
        c.Add<PopupPause>(kPause);
        c.Add<PopupGameModes>(GameModesPopupTemplate());
        c.Add<PopupPlayPassPreviewMode>(PopupPlayPassPreviewModeTemplate());
        c.Add<PopupBlockOnMenuAction>(PopupBlockOnMenuActionTemplate());
        c.Add<PopupBlockOnSceneAction>(PopupBlockOnSceneActionTemplate());
        c.Add<PopupChangeName>(PopupChangeNameTemplate());
        c.Add<PopupPasteLevelCode>(PopupPasteLevelCodeTemplate());
        c.Add<PopupVerifyLevel>(PopupVerifyLevelTemplate());
        c.Add<PopupShareLevel>(PopupShareLevelTemplate());
        c.Add<PopupNotEligibleShare>(PopupNotEligibleShareTemplate());
        return c;
    }();
    return catalogue;
}

engine::GameObject& BuildPopupLayer(engine::Engine& engine) {
    // Order 100 puts popups above the menu canvas at 0 and below the lock canvas at 1000, so a
    // locked screen covers them too.
    engine::GameObject& canvas = kit::MakeCanvas(engine, "PopupCanvas", 100);
    auto& manager = canvas.AddComponent<PopupManager>();
    // The catalogue is static and shared, so the pointer stays good however often scenes and their
    // managers are rebuilt.
    manager.config = &PopupCatalogue();
    return canvas;
}

}  // namespace game
