/*
 * Builds the popup in which the player picks a way to play, as a set of templates that nest. The
 * popup template lays out the card and gives GUITab two pools, one for tab buttons and one for tab
 * contents, plus a list pairing each label with its content template. The normal tab is built here
 * in full, while the other three pass their content to builders elsewhere. Builders only create
 * objects and wire component fields; texts that depend on progress start empty. Click handlers
 * hold a Ref to their component and test it before the call.
 */
#include "game/content/GameModesPopup.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/Menu.h"
#include "game/content/base/PopupKit.h"
#include "game/content/base/TabUnlocks.h"
#include "game/content/editor/CustomLevelCards.h"
#include "game/content/endless/Endless.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/content/online/OnlineLevelCards.h"
#include "game/data/Levels.h"
#include "game/editor/TabCustomLocalMode.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/SpriteBuilder.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"
#include "game/normal/ChooseNormalLvlItem.h"
#include "game/normal/TabNormalMode.h"
#include "game/online/TabCustomOnlineMode.h"
#include "game/ui/GUITab.h"
#include "game/ui/GUITabItem.h"
#include "game/ui/PopupGameModes.h"
#include "game/ui/TabModeBase.h"
#include "game/util/ObjectPool.h"

// The game-modes popup and the contents of its four tabs .
namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Template;
using kit::Place;

// --- layout, reference pixels ---
constexpr engine::Vector2 kCardSize{980.0f, 1600.0f};
constexpr float kTabBarTop = 175.0f;  // below the card's top edge
constexpr float kTabBarHeight = 140.0f;
// 175 + 140 + 30 = 345 below the card's top. With 44 left at the bottom and 40 at each side, the
// 980 x 1600 card keeps a content area of 900 x 1211.
constexpr float kContentTop = kTabBarTop + kTabBarHeight + 30.0f;
constexpr float kContentSide = 40.0f;
constexpr float kContentBottom = 44.0f;
constexpr float kTotalHeight = 100.0f;
constexpr Color kTabShade = Color::FromHex(0xD2C2A6);
constexpr Color kLockedTint = Color::FromHex(0xA3A8C8);
constexpr Color kStarEmpty = Color::FromHex(0x1A1D33, 0.4f);

/// A rounded picture with a darker lip below its face and a soft shine on top, baked into one sprite.
sprites::SpritePtr ChunkySprite(const std::string& name, engine::Vector2 size, float radius, Color face, Color lip,
                                bool shine) {
    // Lip and face are the same shape, 0.1 shorter than the sprite and shifted 0.05 down and up,
    // so together they fill its height exactly. At a height of 1.9 the lip spans -0.95 to 0.85 and
    // the face -0.85 to 0.95, which leaves 0.1 of lip in sight. The lip has to be added first, or
    // it would cover the face.
    sprites::SpriteBuilder b(name, size);
    const engine::Vector2 body{size.x, size.y - 0.1f};
    b.Round({0.0f, -0.05f}, body, radius, lip);
    b.Round({0.0f, 0.05f}, body, radius, face);
    if (shine)
        b.Round({0.0f, size.y * 0.37f}, {size.x * 0.7f, size.y * 0.09f}, size.y * 0.045f,
                Color::FromHex(0xFFFFFF, 0.2f));
    return b.Build();
}

/// A rect filling its parent inside insets from each edge.
Place Inset(float left, float right, float top, float bottom) {
    // The anchors span the whole parent, so the size is what is taken away from it and the
    // position is the shift of the centre. Insets of 40, 40, 345 and 44 in a 980 x 1600 parent
    // give a size of -80 by -389, hence 900 x 1211, with the centre 150.5 lower.
    return {{0, 0},
            {1, 1},
            {(left - right) / 2.0f, (bottom - top) / 2.0f},
            {-(left + right), -(top + bottom)},
            {0.5f, 0.5f}};
}

/// A tab content's root: it fills the content area of the popup.
void MakeContentRoot(GameObject& root) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
}

/// The lock panel of a mode tab: a big padlock over the hint; returns the hint.
engine::Text& MakeLockPanel(GameObject& root, TabModeBase& tab) {
    // The callers make this after their content, so the panel comes later in the hierarchy and
    // lies over it. The hint starts empty; the tab reaches panel and hint through the two pointers
    // set below.
    GameObject& panel = kit::MakeRect(root, "Lock", Place::Stretch());
    kit::MakeImage(panel, "Panel", Inset(0, 0, 0, 0), palette::kCardShade, kit::RoundedSprite(0.08f)).raycastTarget =
        false;
    kit::MakeImage(panel, "Icon", Place::At({0.5f, 0.5f}, {0, 170}, {260, 260}), palette::kText, sprites::IconLock())
        .raycastTarget = false;
    engine::Text& hint = kit::MakeText(panel, "Hint", Place::At({0.5f, 0.5f}, {0, -120}, {720, 240}), "", 54.0f,
                                       palette::kTextDark, engine::TextAlignment::MiddleCenter);
    tab.objLock = &panel;
    tab.txtUnlockHint = &hint;
    return hint;
}

// The three faces are built on the first call and then shared by the buttons. The first is also
// the picture a button has before its item chooses one.
const std::vector<sprites::SpritePtr>& LevelSprites() {
    static const std::vector<sprites::SpritePtr> list{
        ChunkySprite("LevelBgBlue", {1.9f, 1.9f}, 0.42f, palette::kBlue, palette::kBlueDark, true),
        ChunkySprite("LevelBgGreen", {1.9f, 1.9f}, 0.42f, palette::kGo, palette::kGoDark, true),
        ChunkySprite("LevelBgViolet", {1.9f, 1.9f}, 0.42f, palette::kViolet, palette::kVioletDark, true)};
    return list;
}

/// One level button: the number with three stars under it, or a padlock.
const Template& LevelButtonTemplate() {
    // The template is a function static because pools keep its address as their prefab: it has to
    // outlive each popup made from it. The same holds for the other templates here.
    static const Template t("LevelButton", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto& img = root.AddComponent<engine::Image>();
        img.sprite = LevelSprites().front();
        auto& button = root.AddComponent<engine::Button>();
        button.targetGraphic = &img;
        // Tints the whole face while the button is disabled, so a locked level needs no sprite of
        // its own.
        button.disabledColor = kLockedTint;
        root.AddComponent<EffectButtonClick>();
        auto& item = root.AddComponent<ChooseNormalLvlItem>();
        item.btnItem = &button;
        item.listSprBtn = LevelSprites();
        item.colorStarEmpty = kStarEmpty;
        item.colorStarActive = Color::FromHex(0xFFFFFF);
        // Number and padlock are both created, in nearly the same place; the item gets a pointer
        // to each so that it can show the one that fits.
        item.txtLvlId = &kit::MakeText(root, "Number", Place::At({0.5f, 0.5f}, {0, 30}, {170, 110}), "", 84.0f,
                                       palette::kText, engine::TextAlignment::MiddleCenter, true);
        item.imgLock = &kit::MakeImage(root, "Lock", Place::At({0.5f, 0.5f}, {0, 6}, {104, 104}), palette::kText,
                                       sprites::IconLock());
        item.imgLock->raycastTarget = false;
        GameObject& stars = kit::MakeRect(root, "Stars", Place::At({0.5f, 0.0f}, {0, 44}, {176, 64}));
        // The stars stand 56 apart around the middle, at -56, 0 and 56. With outer stars 50 wide
        // the row reaches 81 to each side, 162 of the 176 available.
        for (int k = 0; k < 3; ++k) {
            const float size = k == 1 ? 60.0f : 50.0f;  // the middle star stands a little taller
            kit::MakeImage(stars, "Star" + std::to_string(k),
                           Place::At({0.5f, 0.5f}, {(k - 1) * 56.0f, k == 1 ? 6.0f : 0.0f}, {size, size}),
                           Color::FromHex(0xFFFFFF), sprites::IconStar())
                .raycastTarget = false;
        }
        item.objStars = &stars;
        // The best time on a small dark pill across the button's bottom edge, under the stars.
        engine::Image& pill = kit::MakeImage(root, "BestTime", Place::At({0.5f, 0.0f}, {0, 2}, {150, 44}),
                                             palette::kInk.WithAlpha(0.85f), kit::RoundedSprite(0.5f));
        pill.raycastTarget = false;
        item.objBestTime = &pill.gameObject();
        item.txtBestTime = &kit::MakeText(pill.gameObject(), "Time", Place::Stretch(), "", 30.0f, palette::kText,
                                          engine::TextAlignment::MiddleCenter, true);
        // The listener asks the Ref again at each click, so once the item is gone a click does
        // nothing, where a captured raw pointer would dangle.
        const engine::Ref<ChooseNormalLvlItem> ref(&item);
        button.onClick.AddListener([ref] {
            if (ChooseNormalLvlItem* i = ref.Get()) i->OnBtnClicked();
        });
    });
    return t;
}

const Template& NormalTabTemplate() {
    static const Template t("TabNormalMode", [](GameObject& root) {
        MakeContentRoot(root);
        auto& tab = root.AddComponent<TabNormalMode>();
        tab.starsToUnlock = menu::kStarsNormalLevels;
        tab.levelConfig = &NumberedLevels();
        // Content and lock panel are siblings under the root that carries the tab component, so
        // either can be hidden without hiding the other or the tab itself.
        GameObject& content = kit::MakeRect(root, "Content", Place::Stretch());
        tab.objContent = &content;

        // The star total on a dark badge, where the yellow number reads well.
        engine::Image& badge = kit::MakeImage(
            content, "TotalBadge", {{0.5f, 1}, {0.5f, 1}, {0, -kTotalHeight / 2}, {440, kTotalHeight}, {0.5f, 0.5f}},
            palette::kInk, kit::RoundedSprite(0.5f));
        badge.raycastTarget = false;
        kit::MakeImage(badge.gameObject(), "Star", Place::At({0.0f, 0.5f}, {62, 2}, {68, 68}), palette::kText,
                       sprites::IconStar())
            .raycastTarget = false;
        // The star is 68 wide around x = 62 and so ends at 96. The left inset of 104 starts the
        // text just after it, leaving 440 - 104 - 24 = 312 for the total.
        tab.txtTotalStars = &kit::MakeText(badge.gameObject(), "Total", Inset(104, 24, 0, 0), "", 52.0f, palette::kText,
                                           engine::TextAlignment::MiddleCenter, true);

        // The levels scroll when there are more rows than fit.
        GameObject& view = kit::MakeRect(content, "LevelScroll", Inset(0, 0, kTotalHeight + 20.0f, 0));
        // The grid may be taller than the view; without clipping, its rows would show over the
        // badge and beyond the card.
        view.GetComponent<engine::RectTransform>()->clipChildren = true;
        // Fully transparent, yet it stays a raycast target, unlike the decorative pictures. It is
        // made before the grid so that the level buttons lie above it and still get their clicks.
        kit::MakeImage(view, "Catcher", Place::Stretch(), Color{0, 0, 0, 0});  // drags on the gaps still scroll
        // Anchored and pivoted at the view's top edge with a height of 0 to begin with: as the
        // height grows, the rows extend downwards and the first one stays in place.
        GameObject& grid = kit::MakeRect(view, "Grid", {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f}});
        auto& pool = grid.AddComponent<ObjectPool>();
        pool.prefab = &LevelButtonTemplate();
        tab.poolItems = &pool;
        auto& scroll = view.AddComponent<engine::ScrollRect>();
        scroll.content = grid.GetComponent<engine::RectTransform>();

        MakeLockPanel(root, tab);
    });
    return t;
}

const Template& OwnLevelsTabTemplate() {
    static const Template t("TabCustomLocalMode", [](GameObject& root) {
        MakeContentRoot(root);
        auto& tab = root.AddComponent<TabCustomLocalMode>();
        tab.starsToUnlock = menu::kStarsOwnLevels;
        GameObject& content = kit::MakeRect(root, "Content", Place::Stretch());
        tab.objContent = &content;
        // The builder gets the tab as well as the content object, so objContent and the star
        // threshold are set before it runs.
        BuildOwnLevelsContent(content, tab);
        MakeLockPanel(root, tab);
    });
    return t;
}

const Template& OnlineLevelsTabTemplate() {
    static const Template t("TabCustomOnlineMode", [](GameObject& root) {
        MakeContentRoot(root);
        auto& tab = root.AddComponent<TabCustomOnlineMode>();
        tab.starsToUnlock = menu::kStarsOnlineLevels;
        GameObject& content = kit::MakeRect(root, "Content", Place::Stretch());
        tab.objContent = &content;
        BuildOnlineLevelsContent(content, tab);
        MakeLockPanel(root, tab);
    });
    return t;
}

const Template& EndlessTabTemplate() {
    // The builder gets the bare root, so the rect, the tab component and any lock panel are its
    // own work; MakeContentRoot and MakeLockPanel are not used for this tab.
    static const Template t("TabEndlessMode", [](GameObject& root) { BuildEndlessTabContent(root); });
    return t;
}

/// One tab button: a beige tab that turns yellow while its tab is selected.
const Template& TabButtonTemplate() {
    static const Template t("TabButton", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto& item = root.AddComponent<GUITabItem>();
        item.sprNormal = ChunkySprite("TabNormal", {2.1f, 1.4f}, 0.34f, palette::kCardShade, kTabShade, false);
        item.sprPress = ChunkySprite("TabPress", {2.1f, 1.4f}, 0.34f, palette::kAccent, palette::kAccentDark, true);
        auto& img = root.AddComponent<engine::Image>();
        img.sprite = item.sprNormal;
        auto& button = root.AddComponent<engine::Button>();
        button.targetGraphic = &img;
        button.disabledColor = Color::FromHex(0xFFFFFF);  // the selected tab is inert, not dimmed
        item.imgBtn = &img;
        item.btn = &button;
        item.effectClick = &root.AddComponent<EffectButtonClick>();
        // The bottom inset of 10 centres the label on the face instead of the whole sprite: the
        // lip is 0.1 of 1.4, which is 10 pixels at the bar's height of 140.
        item.txtBtn = &kit::MakeText(root, "Label", Inset(8, 8, 0, 10), "", 44.0f, palette::kTextDark,
                                     engine::TextAlignment::MiddleCenter, true);
        item.txtBtn->lineSpacing = 0.9f;
        const engine::Ref<GUITabItem> ref(&item);
        button.onClick.AddListener([ref] {
            if (GUITabItem* i = ref.Get()) i->OnBtnClicked();
        });
    });
    return t;
}

}  // namespace

const Template& GameModesPopupTemplate() {
    static const Template t("PopupGameModes", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>().StretchToParent();
        auto& popup = root.AddComponent<PopupGameModes>();
        kit::MakeScreenCover(root, "Dim", palette::kDim);
        // Everything but the dimming cover hangs under this object, so the popup can move or scale
        // the card as one through its content pointer.
        GameObject& card = kit::MakeRect(root, "Content", Place::At({0.5f, 0.5f}, {0, -30}, kCardSize));
        // As large as the card but 18 lower, so just a strip shows beneath it. It must be made
        // before the card's own picture to lie behind it.
        kit::MakeImage(card, "Shadow", {{0, 0}, {1, 1}, {0, -18}, {0, 0}, {0.5f, 0.5f}}, palette::kCardShade,
                       kit::RoundedSprite(0.08f));
        kit::MakeImage(card, "Card", Place::Stretch(), palette::kCard, kit::RoundedSprite(0.08f));
        // 980 - 220 = 760 wide, which keeps 110 free at each side, the right one for the close
        // button. It spans 40 to 150 below the card's top and so ends above the tab bar at 175.
        kit::MakeText(card, "Title", {{0, 1}, {1, 1}, {0, -95}, {-220, 110}, {0.5f, 0.5f}}, "Choose a Mode", 72.0f,
                      palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
        popup.content = &card;

        GameObject& bar = kit::MakeRect(
            card, "TabBar", {{0, 1}, {1, 1}, {0, -kTabBarTop}, {-2 * kContentSide, kTabBarHeight}, {0.5f, 1.0f}});
        auto& buttons = bar.AddComponent<ObjectPool>();
        buttons.prefab = &TabButtonTemplate();
        GameObject& area =
            kit::MakeRect(card, "TabContent", Inset(kContentSide, kContentSide, kContentTop, kContentBottom));
        // This pool gets no prefab, unlike the one for the buttons, because each tab brings its
        // own content template in the list below.
        auto& contents = area.AddComponent<ObjectPool>();
        auto& tabs = card.AddComponent<GUITab>();
        tabs.poolBtns = &buttons;
        tabs.poolContent = &contents;
        // The order is fixed: the navigation modes reopen the popup on these indexes.
        tabs.cfgListItems = {{"Levels", &NormalTabTemplate()},
                             {"My\\nLevels", &OwnLevelsTabTemplate()},
                             {"Online", &OnlineLevelsTabTemplate()},
                             {"Endless", &EndlessTabTemplate()}};
        popup.tabModes = &tabs;

        const engine::Ref<PopupGameModes> self(&popup);
        // The Back key is bound to the button itself, so key and press share one handler and close
        // the popup the same way.
        popupkit::BindKey(menukit::MakeIconButton(
                              card, "BtnClose", Place::At({1, 1}, {-30, -30}, {120, 120}), palette::kDanger,
                              palette::kDangerDark, menukit::IconClose(), 0.42f,
                              [self] {
                                  if (self) self->OnBtnClicked_close();
                              },
                              true),
                          KeyAction::Back);
    });
    return t;
}

}  // namespace game
