#include "game/content/Popups.h"

#include <cmath>
#include <string>

#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/EditorPopups.h"
#include "game/content/Endless.h"
#include "game/content/Menu.h"
#include "game/content/NameDialog.h"
#include "game/content/SharePopups.h"
#include "game/editor/PopupBlockOnMenuAction.h"
#include "game/editor/PopupBlockOnSceneAction.h"
#include "game/editor/PopupChangeName.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/endless/PopupPlayFailEndlessResult.h"
#include "game/endless/PopupPlayFailEndlessRevive.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UiKit.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/online/PopupNotEligibleShare.h"
#include "game/online/PopupShareLevel.h"
#include "game/ui/ObjStarFly.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupGameModes.h"
#include "game/ui/PopupPause.h"
#include "game/ui/PopupPlayFail.h"
#include "game/ui/PopupPrefabConfig.h"
#include "game/util/ObjectPool.h"

namespace game {

using kit::Place;

engine::GameObject& MakePopupFrame(engine::GameObject& root, PopupBase& popup, const std::string& title,
                                   float cardHeight) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    kit::MakeImage(root, "Dim", Place::Stretch(), palette::kDim);
    engine::GameObject& card = kit::MakeRect(root, "Content", Place::At({0.5f, 0.5f}, {0, 0}, {860, cardHeight}));
    kit::MakeImage(card, "Shadow", {{0, 0}, {1, 1}, {0, -18}, {0, 0}, {0.5f, 0.5f}}, palette::kCardShade,
                   kit::RoundedSprite(0.12f));
    kit::MakeImage(card, "Card", Place::Stretch(), palette::kCard, kit::RoundedSprite(0.12f));
    kit::MakeText(card, "Title", {{0, 1}, {1, 1}, {0, -110}, {-80, 120}, {0.5f, 0.5f}}, title, 78.0f,
                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    popup.content = &card;
    return card;
}

namespace {

const engine::Template kConfirm("PopupConfirm", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupConfirm>();
    engine::GameObject& card = MakePopupFrame(root, popup, "", 640.0f);
    engine::Ref<PopupConfirm> self(&popup);
    popup.txtMsg = &kit::MakeText(card, "Message", {{0, 0.5f}, {1, 1}, {0, -40}, {-120, -120}, {0.5f, 0.5f}}, "", 56.0f,
                                  palette::kTextDark, engine::TextAlignment::MiddleCenter);
    popup.btnYes = &kit::MakeButton(card, "BtnYes", Place::At({0.5f, 0.0f}, {190, 150}, {320, 150}), "Yes",
                                    palette::kGo, palette::kGoDark, [self] {
                                        if (self) self->OnBtnClick_yes();
                                    });
    popup.btnNo = &kit::MakeButton(card, "BtnNo", Place::At({0.5f, 0.0f}, {-190, 150}, {320, 150}), "No",
                                   palette::kDanger, palette::kDangerDark, [self] {
                                       if (self) self->OnBtnClick_no();
                                   });
    popup.btnOk = &kit::MakeButton(card, "BtnOk", Place::At({0.5f, 0.0f}, {0, 150}, {380, 150}), "OK", palette::kBlue,
                                   palette::kBlueDark, [self] {
                                       if (self) self->OnBtnClick_ok();
                                   });
});

/// The replay and home buttons every end-of-game popup shares.
void AddReplayHome(engine::GameObject& card, PopupPlayFail& popup) {
    engine::Ref<PopupPlayFail> self(&popup);
    kit::MakeButton(card, "BtnReplay", Place::At({0.5f, 0.0f}, {190, 160}, {320, 160}), "Replay", palette::kGo,
                    palette::kGoDark, [self] {
                        if (self) self->OnBtnClick_replay();
                    });
    kit::MakeButton(card, "BtnHome", Place::At({0.5f, 0.0f}, {-190, 160}, {320, 160}), "Home", palette::kBlue,
                    palette::kBlueDark, [self] {
                        if (self) self->OnBtnClick_home();
                    });
}

const engine::Template kPlayFail("PopupPlayFail", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupPlayFail>();
    engine::GameObject& card = MakePopupFrame(root, popup, "Oops!", 700.0f);
    kit::MakeText(card, "Message", {{0, 0.5f}, {1, 1}, {0, -60}, {-120, -160}, {0.5f, 0.5f}},
                  "The climb ended here.\nGive it another go!", 54.0f, palette::kTextDark);
    AddReplayHome(card, popup);
});

// --- level-pass popup of normal mode ---

constexpr float kStarSize = 210.0f;  // a landed star covers its slot exactly
constexpr float kSparkRadiusFrom = 70.0f;
constexpr float kSparkRadiusTo = 190.0f;
constexpr float kBurstTime = 0.5f;
constexpr int kSparks = 8;

/// The burst under a landed star: a golden glow that swells and fades, and sparks that shoot
/// out and fade. It has no rect, so the layout leaves its sparks where the animation puts them.
void BuildStarBurst(engine::GameObject& star, ObjStarFly& fly) {
    engine::GameObject& fx = star.engine().CreateObject("FxExplode", &star.transform());
    kit::MakeImage(fx, "Glow", Place::At({0.5f, 0.5f}, {0, 0}, {230, 230}), palette::kAccentLight, kit::CircleSprite())
        .raycastTarget = false;
    engine::AnimationClip clip("Burst", kBurstTime, false);
    clip.AnimateScale("Glow", {{0.0f, {0.5f, 0.5f, 1.0f}, engine::Ease::OutCubic}, {kBurstTime, {1.3f, 1.3f, 1.0f}}});
    clip.AnimateColor("Glow", {{0.0f, palette::kAccentLight.WithAlpha(0.75f), engine::Ease::OutCubic},
                               {kBurstTime, palette::kAccentLight.WithAlpha(0.0f)}});
    for (int i = 0; i < kSparks; ++i) {
        const float angle = 2.0f * engine::kPi * static_cast<float>(i) / kSparks;
        const engine::Vector3 dir{std::cos(angle), std::sin(angle), 0.0f};
        const std::string name = "Spark" + std::to_string(i);
        engine::Image& spark =
            kit::MakeImage(fx, name, Place::At({0.5f, 0.5f}, {0, 0}, {84, 84}), palette::kAccent, sprites::Burst());
        spark.raycastTarget = false;
        spark.transform().SetLocalRotation(angle * 180.0f / engine::kPi);
        clip.AnimatePosition(
            name, {{0.0f, dir * kSparkRadiusFrom, engine::Ease::OutCubic}, {kBurstTime, dir * kSparkRadiusTo}});
        clip.AnimateScale(name, {{0.0f, {1.2f, 1.2f, 1.0f}}, {kBurstTime, {0.3f, 0.3f, 1.0f}}});
        clip.AnimateColor(
            name, {{0.0f, palette::kAccent, engine::Ease::InQuad}, {kBurstTime, palette::kAccent.WithAlpha(0.0f)}});
    }
    auto& anim = fx.AddComponent<engine::Animator>();
    anim.AddState("Burst", std::move(clip));
    anim.SetDefaultState("Burst");
    fx.SetActive(false);
    fly.objFxExplode = &fx;
}

/// The pooled flying star: it comes in small and tilted from below its slot and lands upright.
const engine::Template kStarFly("StarFly", [](engine::GameObject& root) {
    auto& fly = root.AddComponent<ObjStarFly>();
    fly.fxDuration = 0.45f;
    fly.easeMove = engine::Ease::OutCubic;
    fly.easeScale = engine::Ease::OutBack;
    fly.easeRotate = engine::Ease::OutCubic;
    fly.startPosition = {260.0f, 460.0f};
    fly.startScale = 0.35f;
    fly.startRotation = -150.0f;
    BuildStarBurst(root, fly);
    engine::Image& star = kit::MakeImage(root, "Star", Place::At({0.5f, 0.5f}, {0, 0}, {kStarSize, kStarSize}),
                                         palette::kText, sprites::IconStar());
    star.raycastTarget = false;
    fly.objStar = &star.gameObject();
});

}  // namespace

engine::Button& MakeIconLabelButton(engine::GameObject& card, const std::string& name, const kit::Place& place,
                                    const std::string& label, sprites::SpritePtr icon, engine::Color color,
                                    engine::Color shade, std::function<void()> onClick, bool greys) {
    engine::Button& btn = kit::MakeButton(card, name, place, "", color, shade, std::move(onClick));
    engine::GameObject& obj = btn.gameObject();
    const float h = place.size.y;
    const float iconSize = h * 0.52f;
    const float fontSize = h * 0.33f;
    constexpr float kGap = 22.0f;
    // Icon and label are centred together; the label is measured only when drawn, so its width
    // is estimated from the bold font's average advance and the label starts right after the icon.
    const float textWidth = static_cast<float>(label.size()) * fontSize * 0.7f;
    const float left = -(iconSize + kGap + textWidth) * 0.5f;
    kit::MakeImage(obj, "Icon", Place::At({0.5f, 0.5f}, {left + iconSize * 0.5f, 0}, {iconSize, iconSize}),
                   palette::kText, std::move(icon))
        .raycastTarget = false;
    const float textLeft = left + iconSize + kGap;
    kit::MakeText(obj, "Label",
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {textLeft, 0}, {place.size.x * 0.5f - textLeft, h}, {0, 0.5f}}, label,
                  fontSize, palette::kText, engine::TextAlignment::MiddleLeft, true);
    if (greys) {
        for (engine::Image* img : obj.GetComponentsInChildren<engine::Image>(true))
            img->gameObject().AddComponent<UIGrayscale>();
    }
    return btn;
}

void AddIconReplayHome(engine::GameObject& card, PopupPlayFail& popup) {
    const engine::Ref<PopupPlayFail> self(&popup);
    MakeIconLabelButton(
        card, "BtnReplay", Place::At({0.5f, 0.0f}, {190, 165}, {360, 150}), "Replay", sprites::IconReplay(),
        palette::kBlue, palette::kBlueDark,
        [self] {
            if (self) self->OnBtnClick_replay();
        },
        false);
    MakeIconLabelButton(
        card, "BtnHome", Place::At({0.5f, 0.0f}, {-190, 165}, {360, 150}), "Home", sprites::IconHome(),
        palette::kViolet, palette::kVioletDark,
        [self] {
            if (self) self->OnBtnClick_home();
        },
        false);
}

namespace {

const engine::Template kPlayPassNormal("PopupPlayPassNormalMode", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupPlayPassNormalMode>();
    engine::GameObject& card = MakePopupFrame(root, popup, "Level Complete!", 1080.0f);
    popup.spawnStarsRate = 0.35f;

    engine::GameObject& slots = kit::MakeRect(card, "StarsParent", Place::At({0.5f, 1.0f}, {0, -345}, {760, 280}));
    const engine::Vector2 slotAt[] = {{-240, -18}, {0, 30}, {240, -18}};  // a little arc, the middle raised
    for (int i = 0; i < 3; ++i) {
        kit::MakeImage(slots, "Slot" + std::to_string(i), Place::At({0.5f, 0.5f}, slotAt[i], {kStarSize, kStarSize}),
                       palette::kText, sprites::IconStarEmpty())
            .raycastTarget = false;
    }
    popup.starsParent = &slots;
    kit::MakeText(card, "Message", {{0, 1}, {1, 1}, {0, -545}, {-120, 90}, {0.5f, 0.5f}}, "You made it to the top!",
                  54.0f, palette::kTextDark);
    engine::Ref<PopupPlayPassNormalMode> self(&popup);
    popup.btnNextLvl = &MakeIconLabelButton(
        card, "BtnNextLvl", Place::At({0.5f, 0.0f}, {0, 375}, {600, 170}), "Next", sprites::IconNext(), palette::kGo,
        palette::kGoDark,
        [self] {
            if (self) self->OnBtnClick_nextLvl();
        },
        true);
    AddIconReplayHome(card, popup);
    // Made last, so the stars draw above the slots and the buttons.
    auto& starPool = kit::MakeRect(card, "StarFlyPool", Place::Stretch()).AddComponent<ObjectPool>();
    starPool.prefab = &kStarFly;
    popup.poolStarFly = &starPool;
});

const engine::Template kPause("PopupPause", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupPause>();
    engine::GameObject& card = MakePopupFrame(root, popup, "Paused", 640.0f);
    engine::Ref<PopupPause> self(&popup);
    kit::MakeButton(card, "BtnResume", Place::At({0.5f, 0.5f}, {0, 10}, {520, 160}), "Resume", palette::kGo,
                    palette::kGoDark, [self] {
                        if (self) self->OnBtnClick_Resume();
                    });
    kit::MakeButton(card, "BtnHome", Place::At({0.5f, 0.0f}, {0, 140}, {520, 150}), "Home", palette::kBlue,
                    palette::kBlueDark, [self] {
                        if (self) self->OnBtnClick_Home();
                    });
});

}  // namespace

const PopupPrefabConfig& PopupCatalogue() {
    static const PopupPrefabConfig catalogue = [] {
        PopupPrefabConfig c;
        c.Add<PopupConfirm>(kConfirm);
        c.Add<PopupPlayFail>(kPlayFail);
        c.Add<PopupPlayPassNormalMode>(kPlayPassNormal);
        c.Add<PopupPlayFailEndlessResult>(PopupPlayFailEndlessResultTemplate());
        c.Add<PopupPlayFailEndlessRevive>(PopupPlayFailEndlessReviveTemplate());
        c.Add<PopupPause>(kPause);
        c.Add<PopupGameModes>(GameModesPopupTemplate());
        c.Add<PopupPlayPassPreviewMode>(PopupPlayPassPreviewModeTemplate());
        c.Add<PopupBlockOnMenuAction>(PopupBlockOnMenuActionTemplate());
        c.Add<PopupBlockOnSceneAction>(PopupBlockOnSceneActionTemplate());
        c.Add<PopupChangeName>(PopupChangeNameTemplate());
        c.Add<PopupShareLevel>(PopupShareLevelTemplate());
        c.Add<PopupNotEligibleShare>(PopupNotEligibleShareTemplate());
        return c;
    }();
    return catalogue;
}

}  // namespace game
