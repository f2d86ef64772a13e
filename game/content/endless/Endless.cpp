#include "game/content/endless/Endless.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/Player.h"
#include "game/content/base/PopupKit.h"
#include "game/content/base/ReplayContent.h"
#include "game/content/base/TabUnlocks.h"
#include "game/data/DailyClimbData.h"
#include "game/endless/EndlessModeController.h"
#include "game/endless/PopupDailyClimbResult.h"
#include "game/endless/PopupPlayFailEndlessResult.h"
#include "game/endless/PopupPlayFailEndlessRevive.h"
#include "game/endless/TabEndlessMode.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UiKit.h"
#include "game/online/PopupDailyBoard.h"
#include "game/util/ObjectPool.h"

namespace game {

namespace {

using engine::GameObject;
using kit::Place;

// --- the course ---
// A layer is a little lower than three quarters of the body's 3.5-unit bounce, so the next
// platform is always in reach with room to steer; a step between base blocks is at most about a
// third of the 8-unit field, which the body crosses in well under one bounce. Obstacles rise
// from none at the start to seven layers in ten after 80 layers (about 210 m).
constexpr EndlessSettings kTuning{{2.5f, 2.6f}, 70.0f, 80.0f};

// --- the in-game label, reference pixels (1080 across) ---
constexpr int kHudSortingOrder = 9;  // under the gameplay controls (10) and the popups (100)
// In the slim row under the advertising banner, on a pill like the level label of normal mode.
constexpr float kDistRowY = -204.0f;
constexpr engine::Vector2 kDistSize{300.0f, 88.0f};
constexpr float kDistFontSize = 60.0f;

// --- popups, reference pixels ---
constexpr float kReviveCardHeight = 880.0f;
constexpr engine::Vector2 kReviveButtonSize{700.0f, 170.0f};
constexpr float kReviveFont = 46.0f;
constexpr float kResultCardHeight = 1220.0f;
constexpr float kDailyCardHeight = 1220.0f;

// The roles a catalogue row can give its kind.
/// A platform of the first two layers, and of every later one.
EndlessBlockItemConfig StartingBase(BuildingBlockId id) {
    return {.id = id, .isBaseBlock = true, .isStartingBlock = true};
}
/// A platform of layer 2 and above, placed anywhere between the walls.
EndlessBlockItemConfig Base(BuildingBlockId id) {
    return {.id = id, .isBaseBlock = true};
}
/// A platform of layer 2 and above, always centred on x = 0.
EndlessBlockItemConfig CenteredBase(BuildingBlockId id) {
    return {.id = id, .isBaseBlock = true, .isCenterBlock = true};
}
/// A layer's obstacle, kept out of the band above the block below it.
EndlessBlockItemConfig Obstacle(BuildingBlockId id) {
    return {.id = id, .isDownDestroyBlock = true, .isObstacleBlock = true};
}

using popupkit::MakeFrame;

/// A caption over a large number, one row of the result card's score plate (or, given an x and a
/// width, one column of a row).
engine::Text& MakeScoreRow(GameObject& plate, const std::string& name, const std::string& caption, float y,
                           float numberSize, float x = 0.0f, float width = 640.0f, float captionSize = 44.0f) {
    kit::MakeText(plate, name + "Caption", Place::At({0.5f, 1.0f}, {x, y}, {width, 64}), caption, captionSize,
                  palette::kTextMuted, engine::TextAlignment::MiddleCenter, true);
    return kit::MakeText(plate, name, Place::At({0.5f, 1.0f}, {x, y - numberSize * 0.9f}, {width, numberSize * 1.3f}),
                         "", numberSize, palette::kText, engine::TextAlignment::MiddleCenter, true);
}

/// The badge shown when a run beats the record: a golden ribbon between two stars.
GameObject& MakeNewRecordBadge(GameObject& card) {
    GameObject& badge = kit::MakeRect(card, "FxNewRecord", Place::At({0.5f, 1.0f}, {0, -230}, {640, 110}));
    kit::MakeImage(badge, "Ribbon", Place::Stretch(), palette::kAccent, kit::RoundedSprite(0.5f));
    kit::MakeText(badge, "Label", Place::Stretch(), "NEW RECORD!", 56.0f, palette::kTextDark,
                  engine::TextAlignment::MiddleCenter, true);
    for (const float side : {-1.0f, 1.0f}) {
        kit::MakeImage(badge, side < 0.0f ? "StarLeft" : "StarRight",
                       Place::At({side < 0.0f ? 0.0f : 1.0f, 0.5f}, {side * 20.0f, 0}, {120, 120}), palette::kText,
                       sprites::IconStar())
            .raycastTarget = false;
    }
    return badge;
}

const engine::Template kEndlessMode("EndlessMode", [](GameObject& root) {
    auto& controller = root.AddComponent<EndlessModeController>();
    GameObject& pool = root.engine().CreateObject("BlockPool", &root.transform());
    controller.poolBlocks = &pool.AddComponent<ObjectPool>();

    // A small canvas of the mode's own, so the label comes and goes with the mode.
    GameObject& hud = root.engine().CreateObject("EndlessHud", &root.transform());
    hud.AddComponent<engine::RectTransform>();
    auto& canvas = hud.AddComponent<engine::Canvas>();
    kit::FitCanvas(canvas);  // as every other canvas
    canvas.sortingOrder = kHudSortingOrder;
    GameObject& pill = kit::MakeImage(hud, "DistPill", Place::At({0.5f, 1.0f}, {0, kDistRowY}, kDistSize),
                                      palette::kHudPill, kit::RoundedSprite(0.5f))
                           .gameObject();
    pill.GetComponent<engine::Image>()->raycastTarget = false;
    controller.txtDist = &kit::MakeText(pill, "TxtDist", Place::Stretch(), "", kDistFontSize, palette::kText,
                                        engine::TextAlignment::MiddleCenter, true);

    controller.cfgInGameBlocks = &PlayableBlocks();
    controller.cfgEndlessBlocks = &EndlessCatalogue();
    controller.playerPrefab = &PlayerTemplate();
    controller.ghostPrefab = &GhostTemplate();
    controller.blocksDistance = kTuning.blocksDistance;
    controller.obstacleRateMaxPercent = kTuning.obstacleRateMaxPercent;
    controller.obstacleRateMaxLayers = kTuning.obstacleRateMaxLayers;
    controller.dailyBoard = {PopupDailyBoard::Available, PopupDailyBoard::Post, PopupDailyBoard::Open};
});

const engine::Template kRevive("PopupPlayFailEndlessRevive", [](GameObject& root) {
    auto& popup = root.AddComponent<PopupPlayFailEndlessRevive>();
    GameObject& card = MakeFrame(root, popup, "Keep climbing?", kReviveCardHeight);
    const engine::Ref<PopupPlayFailEndlessRevive> self(&popup);
    kit::MakeText(card, "Message", Place::At({0.5f, 1.0f}, {0, -300}, {760, 180}),
                  "Watch a short video to jump\nback onto your last block.", 48.0f, palette::kTextDark);
    // The label takes the width right of the video icon: it also has to say when there is no video.
    engine::Button& revive = kit::MakeButton(card, "BtnRevive", Place::At({0.5f, 0.0f}, {0, 320}, kReviveButtonSize),
                                             "", palette::kGo, palette::kGoDark, [self] {
                                                 if (self) self->OnBtnClick_revive();
                                             });
    const float icon = kReviveButtonSize.y * 0.56f;
    kit::MakeImage(revive.gameObject(), "Icon", Place::At({0.0f, 0.5f}, {40 + icon * 0.5f, 4}, {icon, icon}),
                   palette::kText, sprites::IconVideo())
        .raycastTarget = false;
    popup.txtRevive = &kit::MakeText(revive.gameObject(), "Label",
                                     {{0, 0}, {1, 1}, {(icon + 40) * 0.5f, 4}, {-(icon + 70), 0}, {0.5f, 0.5f}},
                                     PopupPlayFailEndlessRevive::kReviveText, kReviveFont, palette::kText,
                                     engine::TextAlignment::MiddleCenter, true);
    popup.txtRevive->raycastTarget = false;
    // The face, its shade and the icon grey out together while no advertisement is ready.
    for (engine::Image* image : revive.gameObject().GetComponentsInChildren<engine::Image>(true)) {
        image->gameObject().AddComponent<UIGrayscale>();
    }
    popup.btnRevive = &revive;
    popupkit::BindKey(kit::MakeButton(
                          card, "BtnCancel", Place::At({0.5f, 0.0f}, {0, 130}, {420, 130}), "No, thanks",
                          palette::kIconGrey, palette::kMetal,
                          [self] {
                              if (self) self->OnBtnClick_cancel();
                          },
                          48.0f),
                      KeyAction::Back);
    popupkit::BindKey(revive, KeyAction::Confirm);
});

const engine::Template kResult("PopupPlayFailEndlessResult", [](GameObject& root) {
    auto& popup = root.AddComponent<PopupPlayFailEndlessResult>();
    GameObject& card = MakeFrame(root, popup, "Game over", kResultCardHeight);
    popup.objFxNewRecord = &MakeNewRecordBadge(card);
    // The numbers are yellow: they sit on a dark plate, where yellow reads well.
    GameObject& plate = kit::MakeImage(card, "ScorePlate", Place::At({0.5f, 1.0f}, {0, -510}, {700, 440}),
                                       palette::kInk, kit::RoundedSprite(0.14f))
                            .gameObject();
    popup.txtDist = &MakeScoreRow(plate, "TxtDist", "DISTANCE", -60.0f, 130.0f);
    // The record as it stood before this run, whatever the run did to it.
    popup.txtMaxDist = &MakeScoreRow(plate, "TxtMaxDist", "PREVIOUS BEST", -280.0f, 80.0f);
    const engine::Ref<PopupPlayFailEndlessResult> self(&popup);
    popup.btnWatch = &popupkit::AddWatch(card, Place::At({0.5f, 0.0f}, {0, 345}, {560, 150}), [self] {
        if (self) self->OnBtnClicked_watch();
    });
    popupkit::AddHomeReplay(card, popup);
});

// The daily climb's result: this run, the day's best and yesterday's.
const engine::Template kDailyResult("PopupDailyClimbResult", [](GameObject& root) {
    auto& popup = root.AddComponent<PopupDailyClimbResult>();
    GameObject& card = MakeFrame(root, popup, "Daily climb", kDailyCardHeight);
    GameObject& badge = MakeNewRecordBadge(card);
    if (auto* label = badge.transform().Find("Label")->gameObject().GetComponent<engine::Text>()) {
        label->text = "BEST TODAY!";
    }
    popup.objFxNewBest = &badge;
    GameObject& plate = kit::MakeImage(card, "ScorePlate", Place::At({0.5f, 1.0f}, {0, -510}, {700, 440}),
                                       palette::kInk, kit::RoundedSprite(0.14f))
                            .gameObject();
    popup.txtDist = &MakeScoreRow(plate, "TxtDist", "DISTANCE", -60.0f, 130.0f);
    // The day's best and yesterday's side by side under this run's.
    popup.txtDayBest = &MakeScoreRow(plate, "TxtDayBest", "BEST TODAY", -280.0f, 80.0f, -170.0f, 340.0f, 32.0f);
    popup.txtYesterday = &MakeScoreRow(plate, "TxtYesterday", "BEST YESTERDAY", -280.0f, 80.0f, 170.0f, 340.0f, 32.0f);
    const engine::Ref<PopupDailyClimbResult> self(&popup);
    // The day's board beside the watch, where there is one; the watch alone takes the row otherwise.
    popup.btnWatch = &popupkit::AddWatch(card, Place::At({0.5f, 0.0f}, {-200, 345}, {380, 150}), [self] {
        if (self) self->OnBtnClicked_watch();
    });
    popup.btnBoard = &popupkit::MakeIconButton(
        card, "BtnBoard", Place::At({0.5f, 0.0f}, {200, 345}, {380, 150}), "Board", sprites::IconTrophy(), palette::kGo,
        palette::kGoDark,
        [self] {
            if (self) self->OnBtnClicked_board();
        },
        false);
    popupkit::AddHomeReplay(card, popup);
});

/// A little climb drawn with the game's own pictures: platforms rising to the right, the body above.
void MakeClimbPicture(GameObject& parent) {
    GameObject& picture = kit::MakeRect(parent, "Picture", Place::At({0.5f, 0.58f}, {0, 0}, {520, 420}));
    const struct {
        engine::Vector2 at;
        bool green;
    } steps[] = {{{-170, -150}, false}, {{40, -40}, true}, {{-60, 70}, false}, {{160, 170}, true}};
    for (const auto& step : steps) {
        kit::MakeImage(picture, "Step", Place::At({0.5f, 0.5f}, step.at, {step.green ? 150.0f : 200.0f, 56.0f}),
                       palette::kText, step.green ? sprites::BounceGreen() : sprites::BounceAzure())
            .raycastTarget = false;
    }
    kit::MakeImage(picture, "Body", Place::At({0.5f, 0.5f}, {-60, 150}, {96, 96}), palette::kText,
                   sprites::PlayerBody())
        .raycastTarget = false;
}

}  // namespace

void BuildEndlessTabContent(GameObject& tabRoot) {
    if (tabRoot.GetComponent<engine::RectTransform>() == nullptr) {
        tabRoot.AddComponent<engine::RectTransform>().StretchToParent();
    }
    auto& tab = tabRoot.AddComponent<TabEndlessMode>();
    tab.starsToUnlock = menu::kStarsEndless;
    const engine::Ref<TabEndlessMode> self(&tab);

    GameObject& content = kit::MakeRect(tabRoot, "Content", Place::Stretch());
    tab.objContent = &content;
    kit::MakeText(content, "Title", {{0, 1}, {1, 1}, {0, -80}, {-60, 110}, {0.5f, 0.5f}}, "Endless climb", 76.0f,
                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    kit::MakeText(content, "Subtitle", {{0, 1}, {1, 1}, {0, -190}, {-80, 120}, {0.5f, 0.5f}},
                  "The course never ends. How high can you bounce?", 44.0f, palette::kIconGrey);
    MakeClimbPicture(content);
    // The record on a dark badge, where the yellow number reads well.
    engine::Image& badge = kit::MakeImage(content, "RecordBadge", Place::At({0.5f, 0.0f}, {0, 420}, {660, 120}),
                                          palette::kInk, kit::RoundedSprite(0.5f));
    badge.raycastTarget = false;
    kit::MakeImage(badge.gameObject(), "Trophy", Place::At({0.0f, 0.5f}, {70, 2}, {84, 84}), palette::kText,
                   sprites::IconTrophy())
        .raycastTarget = false;
    tab.txtRecord = &kit::MakeText(badge.gameObject(), "TxtRecord", {{0, 0}, {1, 1}, {50, 0}, {-140, 0}, {0.5f, 0.5f}},
                                   "", 58.0f, palette::kText, engine::TextAlignment::MiddleCenter, true);
    kit::MakeButton(
        content, "BtnPlay", Place::At({0.5f, 0.0f}, {-215, 200}, {400, 170}), "Play", palette::kGo, palette::kGoDark,
        [self] {
            if (self) self->OnBtnClicked_play();
        },
        68.0f);
    // The day's climb: one course for everybody on that date.
    kit::MakeButton(
        content, "BtnDaily", Place::At({0.5f, 0.0f}, {215, 200}, {400, 170}), "Daily climb", palette::kAmber,
        palette::kAmberDark,
        [self] {
            if (self) self->OnBtnClicked_daily();
        },
        54.0f);
    // The day's line on a dark pill like the record's: its yellow number would not read on the cream card.
    engine::Image& daily = kit::MakeImage(content, "DailyBadge", Place::At({0.5f, 0.0f}, {215, 70}, {420, 66}),
                                          palette::kInk, kit::RoundedSprite(0.5f));
    daily.raycastTarget = false;
    // Where a level-share server keeps the day's board, the whole line opens it, with a trophy at its right end.
    engine::Image& boardHit =
        kit::MakeImage(daily.gameObject(), "BtnBoard", Place::Stretch(), engine::Color{0, 0, 0, 0});
    auto& board = boardHit.gameObject().AddComponent<engine::Button>();
    board.targetGraphic = &boardHit;
    board.onClick.AddListener([] { PopupDailyBoard::Open(TodayText()); });
    boardHit.gameObject().AddComponent<EffectButtonClick>();
    kit::MakeImage(boardHit.gameObject(), "Trophy", Place::At({1.0f, 0.5f}, {-46, 2}, {46, 46}), palette::kText,
                   sprites::IconTrophy())
        .raycastTarget = false;
    tab.objBoard = &boardHit.gameObject();
    engine::Text& line = kit::MakeText(daily.gameObject(), "TxtDaily",
                                       {{0, 0}, {1, 1}, {0, 0}, {-TabEndlessMode::kDailyTextInset, 0}, {0.5f, 0.5f}},
                                       "", 34.0f, palette::kText, engine::TextAlignment::MiddleCenter, true);
    tab.txtDaily = &line;
    tab.rectDailyText = line.gameObject().GetComponent<engine::RectTransform>();
    line.wordWrap = false;
    line.minFontSize = 26.0f;  // "Today: 466m, 12 tries" stays on the pill
    tab.boardAvailable = PopupDailyBoard::Available;

    // The lock panel looks like those of the other mode tabs.
    GameObject& lock = kit::MakeRect(tabRoot, "Lock", Place::Stretch());
    tab.objLock = &lock;
    kit::MakeImage(lock, "Panel", Place::Stretch(), palette::kCardShade, kit::RoundedSprite(0.08f)).raycastTarget =
        false;
    kit::MakeImage(lock, "Icon", Place::At({0.5f, 0.5f}, {0, 170}, {260, 260}), palette::kText, sprites::IconLock())
        .raycastTarget = false;
    tab.txtUnlockHint = &kit::MakeText(lock, "Hint", Place::At({0.5f, 0.5f}, {0, -120}, {720, 240}), "", 54.0f,
                                       palette::kTextDark, engine::TextAlignment::MiddleCenter);
    lock.SetActive(false);
}

ListEndlessBlockConfig& EndlessCatalogue() {
    using Id = BuildingBlockId;
    // A kind listed twice is drawn twice as often. The first two layers are plain platforms; later
    // layers draw from plain (2 in 11), wobbling (1), falling (2) and riding (1) platforms and three
    // circles (1 each, the one round a mine as likely as the other two). A falling platform comes
    // back to its place once it has dropped out of sight, so a missed layer above it never leaves
    // a gap higher than a bounce. The circle with a falling centre inside orbiting mines is left
    // out: the hardest landing of all, it would end most runs long before they get hard.
    // Obstacles keep their whole measured width out of a band as wide as a plain platform above
    // the block below them, but that band is narrower than a riding platform or a circle, an
    // obstacle that cannot fit beside it stands anywhere, and a turret's bullets fly across the
    // whole field: spiked rope bars and bullets do cross the column above a platform.
    // One per thread: drawing fills its scratch list, and the server plays daily runs on several threads at once.
    static thread_local ListEndlessBlockConfig catalogue = [] {
        ListEndlessBlockConfig c;
        c.listBlocks = {
            StartingBase(Id::BounceBlockAzure),
            StartingBase(Id::BounceBlockGreen),
            Base(Id::BounceBlockAzure),
            Base(Id::BounceBlockAzure),
            Base(Id::BounceBlockGreen),
            Base(Id::FallBlock),
            Base(Id::FallBlock),
            Base(Id::RopeLineBounce),
            CenteredBase(Id::RopeCircleBounce_1),
            CenteredBase(Id::RopeCircleNoCenter),
            CenteredBase(Id::RopeCircleBounce_2),
            Obstacle(Id::DestroyBlockRect),
            Obstacle(Id::DestroyBlockRect),
            Obstacle(Id::DestroyBlockCircle),
            Obstacle(Id::DestroyBlockCircle),
            Obstacle(Id::RopeLineDestroyH),
            Obstacle(Id::Turret),
        };
        return c;
    }();
    return catalogue;
}

const engine::Template& EndlessModeTemplate() {
    return kEndlessMode;
}

const engine::Template& PopupPlayFailEndlessReviveTemplate() {
    return kRevive;
}

const engine::Template& PopupPlayFailEndlessResultTemplate() {
    return kResult;
}

const engine::Template& PopupDailyClimbResultTemplate() {
    return kDailyResult;
}

}  // namespace game
