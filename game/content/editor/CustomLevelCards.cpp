/*
 * Builds the screen of the player's own levels: a header with the player's name and a Paste
 * button, and below it a scrolling list fed by two templates, one for a level's card and one for
 * the card that adds a level. Builders lay out the widgets and store pointers to them in a
 * component such as ChooseCustomLvlItem, which must therefore exist before the face, title and
 * star row are built. Texts that depend on data start empty. Presses return to the component
 * through a Ref, or open a popup through PopupManager.
 */
#include "game/content/editor/CustomLevelCards.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/base/PopupKit.h"
#include "game/content/editor/EditorBlocks.h"
#include "game/content/editor/LevelCodeDialog.h"
#include "game/editor/ChooseCustomLvlItem.h"
#include "game/editor/ChooseCustomLvlItemEmpty.h"
#include "game/editor/LV_CustomLevel.h"
#include "game/editor/LevelCodes.h"
#include "game/editor/ObjUserName.h"
#include "game/editor/PopupPasteLevelCode.h"
#include "game/editor/TabCustomLocalMode.h"
#include "game/look/EditorIcons.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UiKit.h"
#include "game/online/PopupNotEligibleShare.h"
#include "game/online/PopupShareLevel.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ProgressBar.h"
#include "game/util/ObjectPool.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using kit::Place;

using namespace cards;

constexpr float kAddHeight = 190.0f;
// Leaves a margin of 8 units around the drawn blocks on every side.
constexpr engine::Vector2 kThumbFrame{kThumbnailSize.x + 16.0f, kThumbnailSize.y + 16.0f};
constexpr float kPasteWidth = 200.0f;  // the button beside the player's name that adds a level from its code
constexpr Color kFace = Color::FromHex(0xFFFFFF);
constexpr Color kThumbSky = Color::FromHex(0x23295A);
// The smallest a typed name is drawn before it is cut with "…": readable, and clear of its neighbours.
constexpr float kMinNameFont = 38.0f;
constexpr float kMinAuthorFont = 28.0f;
constexpr float kMinUserNameFont = 28.0f;  // the default "Guest" and six digits fit whole

/// A small round icon button for the card's secondary actions.
engine::Button& MakeSmallButton(GameObject& card, const std::string& name, const Place& place, Color face, Color shade,
                                const sprites::SpritePtr& icon, std::function<void()> onClick) {
    return menukit::MakeIconButton(card, name, place, face, shade, icon, 0.56f, std::move(onClick), true);
}

void BuildThumbnail(GameObject& card, ChooseCustomLvlItem& item) {
    // Half the frame's width is added because the place is given by its centre; the left edge ends
    // up 22 units inside the card.
    GameObject& frame =
        kit::MakeRect(card, "Thumbnail", Place::At({0.0f, 0.5f}, {22.0f + kThumbFrame.x * 0.5f, 0}, kThumbFrame));
    Picture(frame, "Rim", Place::Stretch(-4.0f), palette::kCardShade, kit::RoundedSprite(0.1f));
    Picture(frame, "Sky", Place::Stretch(), kThumbSky, kit::RoundedSprite(0.08f));
    // Blocks that reach past the frame are cut at its edge instead of spilling over the card.
    frame.GetComponent<engine::RectTransform>()->clipChildren = true;
    GameObject& area = kit::MakeRect(frame, "Blocks", Place::At({0.5f, 0.5f}, {0, 0}, kThumbnailSize));
    auto& pool = area.AddComponent<ObjectPool>();
    // The item receives the pool for its block pictures and the catalogue to take them from. It
    // keeps the catalogue's address, so BlockPictures() must return an object that outlives the
    // card.
    item.poolBlocks = &pool;
    item.cfgBlocks = &BlockPictures();
}

/// The stars row: an icon, a track that fills gold, the count.
void BuildStarRow(GameObject& card, ChooseCustomLvlItem& item) {
    // The row is 440 wide with its centre at 220, so it starts exactly at the column's left edge.
    GameObject& row = kit::MakeRect(card, "StarBar", InColumn(220.0f, 172.0f, {440, 56}));
    auto& bar = row.AddComponent<ProgressBar>();
    Picture(row, "Ico", Place::At({0.0f, 0.5f}, {26, 0}, {54, 54}), palette::kText, sprites::IconStar());
    // Stretched over the row less 130 units and shifted 25 left: it runs from 40 to 350, and the
    // count's box starts at 364.
    engine::Image& track = Picture(row, "Track", {{0, 0.5f}, {1, 0.5f}, {-25, 0}, {-130, 30}, {0.5f, 0.5f}},
                                   palette::kCardShade, kit::RoundedSprite(0.5f));
    // Both horizontal anchors are at the left and the width is zero, so the bar looks empty until
    // the slider stretches this rect.
    engine::Image& fill = Picture(track.gameObject(), "Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}},
                                  palette::kAccent, kit::RoundedSprite(0.5f));
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    slider.fillRect = fill.gameObject().GetComponent<engine::RectTransform>();
    // The slider just displays progress; a drag must not change the stars.
    slider.interactable = false;
    bar.slider = &slider;
    bar.txtValue = &kit::MakeText(row, "Value", {{1, 0}, {1, 1}, {-38, 0}, {76, 0}, {0.5f, 0.5f}}, "", 38.0f,
                                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    // Child 0 is the icon because it was the first object added to the row. Anything created
    // before it would take its place here.
    bar.objIco = &row.transform().GetChild(0).gameObject();
    item.progressStar = &bar;
}

// Gives the item its two share outcomes as callbacks, so the item itself need not know the popups.
// The manager is looked up at the moment of the call, and nothing happens when there is none.
void BindShareActions(ChooseCustomLvlItem& item) {
    item.actionShowNotEligible = [] {
        if (PopupManager* popups = PopupManager::Instance.Get()) popups->ShowPopup<PopupNotEligibleShare>();
    };
    item.actionShowShare = [](const std::shared_ptr<CustomLevelDataItem>& level) {
        PopupManager* popups = PopupManager::Instance.Get();
        // The popup is shown first and filled afterwards, since ShowPopup is what returns it; a
        // null result skips the data.
        if (auto* popup = popups != nullptr ? popups->ShowPopup<PopupShareLevel>() : nullptr) popup->SetData(level);
    };
}

void BuildOwnCard(GameObject& root) {
    auto& item = root.AddComponent<ChooseCustomLvlItem>();
    item.navGameMode = NavGameMode::CustomLocal;
    const engine::Ref<ChooseCustomLvlItem> self(&item);
    GameObject& card = BuildCardFace(root, item);
    // The name ends at 420 in the column and the rename button, 76 wide around 462, starts at 424.
    // A wider name would run under the button.
    BuildCardTitle(card, item, 420.0f);
    MakeSmallButton(card, "BtnRename", InColumn(462.0f, 56.0f, {76, 76}), palette::kAccent, palette::kAccentDark,
                    sprites::IconPencil(), [self] {
                        if (self) self->OnBtnClicked_changeLvlName();
                    });
    MakeSmallButton(card, "BtnDelete", Place::At({1, 1}, {-56, -56}, {80, 80}), palette::kDanger, palette::kDangerDark,
                    sprites::IconTrash(), [self] {
                        if (self) self->OnBtnClicked_delete();
                    });
    BuildStarRow(card, item);
    MakeSmallButton(card, "BtnResetStars", InColumn(520.0f, 172.0f, {72, 72}), palette::kIconGrey, palette::kMetal,
                    sprites::IconReplay(), [self] {
                        if (self) self->OnBtnClicked_resetStars();
                    });

    // Left edge and width of the row's buttons: 0 to 156, 166 to 312, 322 to 506 and 516 to 588,
    // with gaps of 10. Changing one width means moving the buttons after it.
    const auto action = InActionRow;
    popupkit::MakeIconButton(
        card, "BtnPlay", action(0.0f, 156.0f), "Play", menukit::IconPlay(), palette::kGo, palette::kGoDark,
        [self] {
            if (self) self->OnBtnClicked_play();
        },
        false);
    popupkit::MakeIconButton(
        card, "BtnEdit", action(166.0f, 146.0f), "Edit", sprites::IconBuild(), palette::kBlue, palette::kBlueDark,
        [self] {
            if (self) self->OnBtnClicked_edit();
        },
        false);
    // The one action button the item keeps a pointer to. It is also the one of the three labelled
    // buttons built to be greyed out.
    item.btnShare = &popupkit::MakeIconButton(
        card, "BtnShare", action(322.0f, 184.0f), "Share", sprites::IconShare(), palette::kViolet, palette::kVioletDark,
        [self] {
            if (self) self->OnBtnClicked_share();
        },
        true);
    // The level's code on the clipboard, to send it without a server; the row ends as far in from the card's
    // right edge as the thumbnail starts from its left one.
    menukit::MakeIconButton(
        card, "BtnCopyCode", action(516.0f, 72.0f), palette::kAmber, palette::kAmberDark, sprites::IconCopy(), 0.6f,
        [self] {
            // The model is tested as well as the Ref: a card that has no level yet has nothing to
            // copy.
            if (self && self->Model()) LevelCodes::CopyToClipboard(self->engine(), *self->Model());
        },
        false);
    BindShareActions(item);
}

void BuildAddCard(GameObject& root) {
    // This card does not go through BuildCardFace, so it adds the root's RectTransform itself.
    root.AddComponent<engine::RectTransform>();
    auto& add = root.AddComponent<ChooseCustomLvlItemEmpty>();
    const engine::Ref<ChooseCustomLvlItemEmpty> self(&add);
    // The face gives up the lowest 12 units of the root and the shade, shifted down by 12, fills
    // them. At a height of 190 the face covers 12 to 190 and the shade 0 to 178, so the pair stays
    // inside its list slot.
    GameObject& card = kit::MakeRect(root, "BtnAddLevel", {{0, 0}, {1, 1}, {0, 6}, {0, -12}, {0.5f, 0.5f}});
    Picture(card, "Shade", {{0, 0}, {1, 1}, {0, -12}, {0, 0}, {0.5f, 0.5f}}, palette::kGoDark,
            kit::RoundedSprite(0.2f));
    engine::Image& face = kit::MakeImage(card, "Face", Place::Stretch(), palette::kGo, kit::RoundedSprite(0.2f));
    auto& button = card.AddComponent<engine::Button>();
    // A button assembled by hand needs its graphic and its press effect attached here.
    button.targetGraphic = &face;
    card.AddComponent<EffectButtonClick>();
    button.onClick.AddListener([self] {
        if (self) self->OnBtnClicked_add();
    });
    // Made with Picture, so a press on the disc or the plus is left for the face below it.
    engine::Image& disc =
        Picture(card, "Disc", Place::At({0, 0.5f}, {110, 0}, {118, 118}), palette::kGoDark, kit::CircleSprite());
    Picture(disc.gameObject(), "Plus", Place::Stretch(24.0f), palette::kText, sprites::IconPlus());
    // The label's box starts 200 units from the left, clear of the disc, which ends at 169, and
    // stops 20 short of the right edge.
    kit::MakeText(card, "Label", {{0, 0}, {1, 1}, {90, 0}, {-220, 0}, {0.5f, 0.5f}}, "Create a new level", 58.0f,
                  palette::kText, engine::TextAlignment::MiddleCenter, true);
}

/// The player's name on a dark pill; pressing it opens the rename dialog.
void BuildUserName(GameObject& content) {
    // Room on the right of the bar for the Paste button.
    GameObject& pill = BuildHeaderBar(content, "ObjUserName", kPasteWidth + 20.0f);
    // Must run before the icon and the pencil are added: at this point the bar's face is the
    // pill's one image, so the search cannot pick another.
    auto* face = pill.GetComponentInChildren<engine::Image>();
    auto& button = pill.AddComponent<engine::Button>();
    button.targetGraphic = face;
    pill.AddComponent<EffectButtonClick>();
    auto& widget = pill.AddComponent<ObjUserName>();
    const engine::Ref<ObjUserName> self(&widget);
    button.onClick.AddListener([self] {
        if (self) self->OnClicked_changeName();
    });
    Picture(pill, "Ico", Place::At({0, 0.5f}, {56, 0}, {56, 56}), palette::kTextMuted, sprites::IconUser());
    kit::MakeText(pill, "Caption", {{0, 0}, {0, 1}, {192, 0}, {210, 0}, {0.5f, 0.5f}}, "Playing as", 34.0f,
                  palette::kTextMuted, engine::TextAlignment::MiddleLeft)
        .wordWrap = false;
    // In the pill of 600 units this box runs from 285 to 505, and the pencil's disc starts at 513.
    widget.txtUserName = &kit::MakeText(pill, "TxtUserName", {{0, 0}, {1, 1}, {95, 0}, {-380, 0}, {0.5f, 0.5f}}, "",
                                        44.0f, palette::kText, engine::TextAlignment::MiddleLeft, true);
    widget.txtUserName->richText = false;
    widget.txtUserName->wordWrap = false;
    widget.txtUserName->minFontSize = kMinUserNameFont;  // ends short of the pencil
    // The pencil is a picture and not a second button; presses on it are left to the pill, which
    // opens the rename dialog.
    engine::Image& pen =
        Picture(pill, "Pencil", Place::At({1, 0.5f}, {-54, 0}, {66, 66}), palette::kAccent, kit::CircleSprite());
    Picture(pen.gameObject(), "Icon", Place::Stretch(12.0f), palette::kTextDark, sprites::IconPencil());

    // Beside the name: a level someone sent as a code is added from here.
    popupkit::MakeIconButton(
        content, "BtnPasteCode",
        Place::At({1.0f, 1.0f}, {-kPasteWidth * 0.5f - 20, -kHeaderHeight * 0.5f}, {kPasteWidth, 96}), "Paste",
        sprites::IconPaste(), palette::kAmber, palette::kAmberDark,
        [] {
            // No Ref is needed, because the handler captures nothing and finds the manager when
            // pressed.
            PopupManager* popups = PopupManager::Instance.Get();
            if (auto* popup = popups != nullptr ? popups->ShowPopup<PopupPasteLevelCode>() : nullptr) popup->SetData();
        },
        false);
}

}  // namespace

const engine::Template& OwnLevelCardTemplate() {
    // Made on the first call and kept until the program ends. The list stores the template's
    // address, so it must not be a temporary.
    static const engine::Template t("OwnLevelCard", BuildOwnCard);
    return t;
}

const engine::Template& AddLevelCardTemplate() {
    static const engine::Template t("AddLevelCard", BuildAddCard);
    return t;
}

void BuildOwnLevelsContent(GameObject& content, TabCustomLocalMode& tab) {
    BuildUserName(content);
    // The list lives in the content's object tree; the tab just points to it.
    tab.lvLevels = &BuildCardList(content, OwnLevelCardTemplate(), &AddLevelCardTemplate());
}

namespace cards {

engine::Image& Picture(GameObject& parent, const std::string& name, const Place& place, Color color,
                       sprites::SpritePtr sprite) {
    engine::Image& img = kit::MakeImage(parent, name, place, color, std::move(sprite));
    // Decoration must not catch presses meant for the button or card under it.
    img.raycastTarget = false;
    return img;
}

// Here x is the centre's distance from the column's left edge and y its distance down from the
// card's top, both positive. The rename button's (462, 56) becomes kColumnLeft + 462 and -56.
Place InColumn(float x, float y, engine::Vector2 size) {
    return Place::At({0.0f, 1.0f}, {kColumnLeft + x, -y}, size);
}

// Unlike InColumn, x is the button's left edge, so neighbours can be chained by adding widths and
// gaps: 166 with width 146 gives a centre at 239. The row's lower edge is 22 units above the
// card's bottom.
Place InActionRow(float x, float width) {
    constexpr float kY = 22.0f + kActionHeight * 0.5f;
    return Place{{0, 0}, {0, 0}, {kColumnLeft + x + width * 0.5f, kY}, {width, kActionHeight}, {0.5f, 0.5f}};
}

GameObject& BuildCardFace(GameObject& root, ChooseCustomLvlItem& item) {
    // Accepts a root with or without a RectTransform, and avoids adding a second one.
    if (root.GetComponent<engine::RectTransform>() == nullptr) root.AddComponent<engine::RectTransform>();
    GameObject& card = kit::MakeRect(root, "Card", {{0, 0}, {1, 1}, {0, 6}, {0, -12}, {0.5f, 0.5f}});
    kit::MakeImage(card, "Shade", {{0, 0}, {1, 1}, {0, -12}, {0, 0}, {0.5f, 0.5f}}, palette::kCardShade,
                   kit::RoundedSprite(0.12f));
    kit::MakeImage(card, "Face", Place::Stretch(), kFace, kit::RoundedSprite(0.12f));
    // Comes after the face, which covers the whole card and would otherwise be created on top of
    // the thumbnail.
    BuildThumbnail(card, item);
    return card;
}

// Fills the item's two text pointers and sets their limits, leaving the words to the item. The
// name is pinned by its left edge, so nameWidth extends to the right and must stop before the
// caller's buttons.
void BuildCardTitle(GameObject& card, ChooseCustomLvlItem& item, float nameWidth) {
    // Names and authors are typed by players, here or on other devices: plain text, one line.
    item.txtLvlName =
        &kit::MakeText(card, "TxtLvlName", {{0, 1}, {0, 1}, {kColumnLeft, -56}, {nameWidth, 70}, {0, 0.5f}}, "", 54.0f,
                       palette::kTextDark, engine::TextAlignment::MiddleLeft, true);
    item.txtLvlName->richText = false;
    item.txtLvlName->wordWrap = false;
    item.txtLvlName->minFontSize = kMinNameFont;  // a long name shrinks, then ends in "…", short of the buttons
    Picture(card, "AuthorIco", InColumn(18.0f, 114.0f, {38, 38}), palette::kIconGrey, sprites::IconUser());
    // Starts 46 units into the column, 9 past the icon, which is 38 wide around 18.
    item.txtAuthor = &kit::MakeText(card, "TxtAuthor", {{0, 1}, {0, 1}, {kColumnLeft + 46, -114}, {480, 50}, {0, 0.5f}},
                                    "", 36.0f, palette::kIconGrey, engine::TextAlignment::MiddleLeft);
    item.txtAuthor->richText = false;
    item.txtAuthor->wordWrap = false;
    item.txtAuthor->minFontSize = kMinAuthorFont;
}

// Passing null for add gives a list without the add card. The templates are stored by address and
// must outlive the list.
LV_CustomLevel& BuildCardList(GameObject& content, const engine::Template& card, const engine::Template* add,
                              float cardHeight) {
    // Shortening the rect by the header's height and moving it down by half of that takes the
    // whole cut from the top, so the bottom edge stays on the content's.
    GameObject& view = kit::MakeRect(content, "LevelList",
                                     {{0, 0}, {1, 1}, {0, -kHeaderHeight * 0.5f}, {0, -kHeaderHeight}, {0.5f, 0.5f}});
    // Cards scrolled past the view are cut there and do not cover the header.
    view.GetComponent<engine::RectTransform>()->clipChildren = true;
    kit::MakeImage(view, "Catcher", Place::Stretch(), Color{0, 0, 0, 0});  // drags on the gaps still scroll
    // Anchored to the view's top edge with its pivot there too and no height yet, so it grows
    // downwards as it gets taller.
    GameObject& cardsParent = kit::MakeRect(view, "Cards", {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f}});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.content = cardsParent.GetComponent<engine::RectTransform>();
    auto& list = view.AddComponent<LV_CustomLevel>();
    list.scrollRect = &scroll;
    // Set from the same pointer that goes into the parameters, so the flag and the template cannot
    // disagree.
    list.hasAddItem = add != nullptr;
    list.parameters = {&card, add, cardHeight, kAddHeight};
    list.spacing = kCardGap;
    list.padding = {0.0f, 0.0f, 10.0f, 24.0f};
    return list;
}

// Takes roomRight off the right end alone: the width shrinks by it and the centre moves left by
// half. The left edge stays 410 units left of the middle, and with 220 the right edge moves from
// 410 to 190.
GameObject& BuildHeaderBar(GameObject& content, const std::string& name, float roomRight) {
    GameObject& bar = kit::MakeRect(
        content, name, Place::At({0.5f, 1.0f}, {-roomRight * 0.5f, -kHeaderHeight * 0.5f}, {820 - roomRight, 96}));
    kit::MakeImage(bar, "Face", Place::Stretch(), palette::kInk, kit::RoundedSprite(0.5f));
    return bar;
}

}  // namespace cards

}  // namespace game
