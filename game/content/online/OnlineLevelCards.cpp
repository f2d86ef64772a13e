#include "game/content/online/OnlineLevelCards.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/base/PopupKit.h"
#include "game/content/editor/CustomLevelCards.h"
#include "game/editor/LV_CustomLevel.h"
#include "game/gameplay/RotateObject.h"
#include "game/look/EditorIcons.h"
#include "game/look/MenuKit.h"
#include "game/look/OnlineIcons.h"
#include "game/look/Palette.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UiKit.h"
#include "game/online/ChooseOnlineLvlItem.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/TabCustomOnlineMode.h"

namespace game {

namespace {

using engine::GameObject;
using kit::Place;
using namespace cards;

constexpr float kSpinSpeed = -300.0f;  // degrees per second, clockwise
constexpr float kInfoRowY = 172.0f;    // from the card's top
// The counts and the record of a level-share server, in two rows between the info row and the buttons.
constexpr float kExtraHeight = 120.0f;
constexpr float kStatsRowY = 232.0f;
constexpr float kRecordRowY = 298.0f;
constexpr float kStatsFont = 34.0f;
// The verified badge across the foot of the thumbnail, which sits in the middle of the card whatever its height.
constexpr float kBadgeY = -120.0f;

/// Whether the cards show a level-share server's counts (the sharing service keeps them there): only then are they
/// tall enough for the two rows.
bool CardsShowStats() {
    const MyOnlineDb* db = MyOnlineDb::Instance.Get();
    return db != nullptr && !db->NeedsConnection() && !db->checksProofs;
}

/// An icon and a count, side by side in the card's column.
engine::Text& MakeCount(GameObject& card, const std::string& name, float x, const sprites::SpritePtr& icon,
                        engine::Color iconColor) {
    Picture(card, name + "Ico", InColumn(x + 24.0f, kInfoRowY, {48, 48}), iconColor, icon);
    engine::Text& text =
        kit::MakeText(card, name, {{0, 1}, {0, 1}, {kColumnLeft + x + 60.0f, -kInfoRowY}, {220, 56}, {0, 0.5f}}, "",
                      40.0f, palette::kTextDark, engine::TextAlignment::MiddleLeft, true);
    text.wordWrap = false;
    return text;
}

/// The counts with the heart, and the record with its watch button; hidden until a server's answer fills them.
void BuildStatsRows(GameObject& card, ChooseOnlineLvlItem& item) {
    const engine::Ref<ChooseOnlineLvlItem> self(&item);
    GameObject& stats = kit::MakeRect(card, "Stats", InColumn(300.0f, kStatsRowY, {600, 56}));
    item.objStats = &stats;
    item.txtStats = &kit::MakeText(stats, "TxtStats", {{0, 0}, {1, 1}, {-90, 0}, {-180, 0}, {0.5f, 0.5f}}, "",
                                   kStatsFont, palette::kTextDark, engine::TextAlignment::MiddleLeft, true);
    item.txtStats->wordWrap = false;
    item.txtLikes = &kit::MakeText(stats, "TxtLikes", Place::At({1.0f, 0.5f}, {-130, 0}, {100, 56}), "0", kStatsFont,
                                   palette::kDanger, engine::TextAlignment::MiddleRight, true);
    item.txtLikes->wordWrap = false;
    item.btnLike = &menukit::MakeIconButton(
        stats, "BtnLike", Place::At({1.0f, 0.5f}, {-40, 0}, {80, 56}), palette::kDanger, palette::kDangerDark,
        sprites::IconHeart(), 0.6f,
        [self] {
            if (self) self->OnBtnClicked_like();
        },
        false);
    // Grey until this device has cleared the level, and once it has liked it.
    for (engine::Image* img : item.btnLike->gameObject().GetComponentsInChildren<engine::Image>(true)) {
        img->gameObject().AddComponent<UIGrayscale>();
    }

    GameObject& record = kit::MakeRect(card, "Record", InColumn(300.0f, kRecordRowY, {600, 56}));
    item.objRecord = &record;
    Picture(record, "Ico", Place::At({0.0f, 0.5f}, {22, 0}, {44, 44}), palette::kAmber, sprites::IconTrophy());
    item.txtRecord = &kit::MakeText(record, "TxtRecord", {{0, 0}, {1, 1}, {-10, 0}, {-140, 0}, {0.5f, 0.5f}}, "",
                                    kStatsFont, palette::kTextDark, engine::TextAlignment::MiddleLeft, true);
    item.txtRecord->richText = false;
    item.txtRecord->wordWrap = false;
    menukit::MakeIconButton(
        record, "BtnWatchRecord", Place::At({1.0f, 0.5f}, {-40, 0}, {80, 56}), palette::kAmber, palette::kAmberDark,
        sprites::IconReplay(), 0.7f,
        [self] {
            if (self) self->OnBtnClicked_watchRecord();
        },
        false);
    stats.SetActive(false);
    record.SetActive(false);
}

void BuildOnlineCard(GameObject& root) {
    auto& item = root.AddComponent<ChooseOnlineLvlItem>();
    item.navGameMode = NavGameMode::CustomOnline;  // leaving a played level reopens the online tab
    const engine::Ref<ChooseOnlineLvlItem> self(&item);
    GameObject& card = BuildCardFace(root, item);
    BuildCardTitle(card, item, 580.0f);
    item.txtBlockCount = &MakeCount(card, "TxtBlockCount", 0.0f, sprites::IconBlocks(), palette::kBlue);
    item.txtStarCount = &MakeCount(card, "TxtStarCount", 290.0f, sprites::IconStar(), palette::kText);

    // A level the server kept verified: the badge across the foot of the thumbnail, and its proof to watch at the
    // end of the row.
    GameObject& badge = kit::MakeRect(card, "Verified", Place::At({0.0f, 0.5f}, {140, kBadgeY}, {214, 54}));
    Picture(badge, "Pill", Place::Stretch(), palette::kGo, kit::RoundedSprite(0.5f));
    Picture(badge, "Ico", Place::At({0.0f, 0.5f}, {30, 0}, {34, 34}), palette::kText, sprites::IconCheck());
    kit::MakeText(badge, "Label", {{0, 0}, {1, 1}, {20, 0}, {-50, 0}, {0.5f, 0.5f}}, "Verified", 30.0f, palette::kText,
                  engine::TextAlignment::MiddleCenter, true)
        .wordWrap = false;
    item.objVerified = &badge;

    popupkit::MakeIconButton(
        card, "BtnPlay", InActionRow(0.0f, 156.0f), "Play", menukit::IconPlay(), palette::kGo, palette::kGoDark,
        [self] {
            if (self) self->OnBtnClicked_play();
        },
        false);
    popupkit::MakeIconButton(
        card, "BtnCopy", InActionRow(166.0f, 170.0f), "Copy", sprites::IconDownload(), palette::kBlue,
        palette::kBlueDark,
        [self] {
            if (self) self->OnBtnClicked_download();
        },
        false);
    popupkit::MakeIconButton(
        card, "BtnHide", InActionRow(346.0f, 160.0f), "Hide", sprites::IconHide(), palette::kIconGrey, palette::kMetal,
        [self] {
            if (self) self->OnBtnClicked_invisible();
        },
        false);
    item.btnWatchProof = &menukit::MakeIconButton(
                              card, "BtnWatchProof", InActionRow(516.0f, 72.0f), palette::kAmber, palette::kAmberDark,
                              sprites::IconReplay(), 0.6f,
                              [self] {
                                  if (self) self->OnBtnClicked_watchProof();
                              },
                              false)
                              .gameObject();
    BuildStatsRows(card, item);
}

/// The bar over the list: a globe and what the list holds.
void BuildHeader(GameObject& content) {
    GameObject& bar = BuildHeaderBar(content, "OnlineHeader");
    Picture(bar, "Ico", Place::At({0, 0.5f}, {56, 0}, {60, 60}), palette::kBlueLight, sprites::IconGlobe());
    kit::MakeText(bar, "Caption", {{0, 0}, {1, 1}, {50, 0}, {-180, 0}, {0.5f, 0.5f}}, "Levels from other players",
                  42.0f, palette::kText, engine::TextAlignment::MiddleCenter, true)
        .wordWrap = false;
}

/// The waiting message with a turning spinner above it; the spinner is the message's child, so the
/// two show and hide together.
engine::Text& BuildWaiting(GameObject& content) {
    engine::Text& text = kit::MakeText(content, "TxtDownloading", Place::At({0.5f, 0.5f}, {0, -40}, {760, 200}),
                                       "Looking for levels shared\nby other players...", 48.0f, palette::kTextDark,
                                       engine::TextAlignment::MiddleCenter, true);
    engine::Image& disc = kit::MakeImage(text.gameObject(), "Badge", Place::At({0.5f, 1.0f}, {0, 110}, {170, 170}),
                                         palette::kBlue, kit::CircleSprite());
    disc.raycastTarget = false;
    engine::Image& spinner =
        kit::MakeImage(disc.gameObject(), "Spinner", Place::Stretch(38.0f), palette::kText, sprites::IconSpinner());
    spinner.raycastTarget = false;
    auto& spin = spinner.gameObject().AddComponent<RotateObject>();
    spin.obj = &spinner.gameObject();
    spin.rotateSpeed = kSpinSpeed;
    return text;
}

}  // namespace

const engine::Template& OnlineLevelCardTemplate() {
    static const engine::Template t("OnlineLevelCard", BuildOnlineCard);
    return t;
}

void BuildOnlineLevelsContent(GameObject& content, TabCustomOnlineMode& tab) {
    BuildHeader(content);
    LV_CustomLevel& list = BuildCardList(content, OnlineLevelCardTemplate(), nullptr,
                                         CardsShowStats() ? kCardHeight + kExtraHeight : kCardHeight);
    list.itemNamePrefix = "OnlineLevel";
    tab.lvLevels = &list;
    tab.txtDownloading = &BuildWaiting(content);
    tab.txtNeedsConnection = &kit::MakeText(content, "TxtNeedsConnection", Place::At({0.5f, 0.5f}, {0, 0}, {760, 200}),
                                            TabCustomOnlineMode::kNeedsConnection, 48.0f, palette::kTextDark,
                                            engine::TextAlignment::MiddleCenter, true);
    tab.txtNeedsConnection->gameObject().SetActive(false);
}

}  // namespace game
