/*
 * Builds the object trees of the level editor's two modes, editing and preview, as templates. In
 * both, the controller component is added to the root first, and the builders then create the
 * canvas and write pointers to the widgets, block catalogues and settings into its public fields.
 * Control flows the other way through the buttons: their callbacks hold a Ref to the controller or
 * component and call its OnBtnClicked methods if it is still there. Layout is in reference pixels,
 * with anchors at the screen's edges and corners, while grid, reach and covers belong to the
 * world.
 */
#include "game/content/editor/EditorContent.h"

#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/Player.h"
#include "game/content/base/PopupKit.h"
#include "game/content/base/ReplayContent.h"
#include "game/content/editor/EditorBlocks.h"
#include "game/editor/EditBlockOnMenu.h"
#include "game/editor/EditModeController.h"
#include "game/editor/PreviewModeController.h"
#include "game/look/EditorIcons.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/SpriteGrayscale.h"
#include "game/look/UiKit.h"
#include "game/ui/ToggleButton.h"
#include "game/util/Tags.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using kit::Place;
using namespace editorlayout;

// --- the editing range and the grid (world units) ---
constexpr float kCamRangeMul = 2.0f;  // the camera climbs two view heights either way: levels of about 80 units
// The scene follows the finger one to one: the scroll distance, 4 content heights of the
// screen, is the camera's travel of 2 x 2 view heights.
constexpr float kScrollRangeMul = 2.0f * kCamRangeMul;
constexpr float kBounceReach = 3.5f;  // how high the body climbs above a block it bounces on
constexpr float kGrid = 0.25f;
constexpr int kCoverOrder = 30;  // over every block, under the UI

// --- the screen, reference pixels (1080 across) ---
constexpr int kHudSortingOrder = 9;  // under the gameplay controls (the pause button), over the scene
constexpr float kSquare = 130.0f;
constexpr float kMinTitleFont = 36.0f;  // the smallest the level's name in the title is drawn
constexpr float kCaptionFont = 30.0f;
constexpr int kPaletteColumns = 5;
// Five tiles and four gaps make 5 x 196 + 4 x 12 = 1028, which fits the 1040 left of the 1080
// across after the inset at both sides. Wider tiles or gaps need a smaller inset or fewer columns.
constexpr engine::Vector2 kTileSize{196.0f, 120.0f};  // three rows fit the palette
constexpr float kTileGap = 12.0f;
constexpr float kPaletteInset = 20.0f;
constexpr engine::Vector2 kPlaySize{330.0f, 116.0f};
constexpr float kEndMoveHeight = 300.0f;
constexpr Color kPanel = Color::FromHex(0x10132A, 0.94f);
constexpr Color kTile = Color::FromHex(0x2A2F5C);
constexpr Color kTileShade = Color::FromHex(0x1B1F44);
constexpr Color kPill = Color::FromHex(0x10132A, 0.72f);

// For decoration: with raycastTarget off, a press goes on to what lies behind.
engine::Image& Picture(GameObject& parent, const std::string& name, const Place& place, Color color,
                       sprites::SpritePtr sprite) {
    engine::Image& img = kit::MakeImage(parent, name, place, color, std::move(sprite));
    img.raycastTarget = false;
    return img;
}

/// A dark panel along the bottom edge with rounded upper corners (the lower ones run off the screen).
GameObject& MakeBottomPanel(GameObject& parent, const std::string& name, float height) {
    GameObject& panel = kit::MakeRect(parent, name, {{0, 0}, {1, 0}, {0, height * 0.5f}, {0, height}, {0.5f, 0.5f}});
    // The background is 80 taller than the panel and centred 40 lower. For a height of 300 it runs
    // from 80 below the screen's edge up to 300, so the upper edge still matches the panel's and
    // the lower corners are out of sight.
    kit::MakeImage(panel, "Bg", {{0, 0}, {1, 1}, {0, -40}, {0, 80}, {0.5f, 0.5f}}, kPanel, kit::RoundedSprite(0.12f));
    Picture(panel, "Rim", {{0, 1}, {1, 1}, {0, -3}, {-120, 5}, {0.5f, 0.5f}}, palette::kText.WithAlpha(0.12f),
            kit::RoundedSprite(0.5f));
    return panel;
}

/// A square icon button of the HUD row with its caption below; returns the button.
engine::Button& MakeHudButton(GameObject& hud, const std::string& name, engine::Vector2 anchor, float x,
                              const std::string& caption, const sprites::SpritePtr& icon, Color face, Color shade,
                              std::function<void()> onClick) {
    // The caption below is a child of the HUD and not of the button, so hiding or moving the
    // button alone leaves its caption in place. Its centre is 100 under the button's: 65 for half
    // the square, 22 for half the caption and a gap of 13.
    engine::Button& button = menukit::MakeIconButton(hud, name, Place::At(anchor, {x, kHudRowY}, {kSquare, kSquare}),
                                                     face, shade, icon, 0.58f, std::move(onClick), false);
    kit::MakeText(hud, name + "Caption", Place::At(anchor, {x, kHudRowY - 100.0f}, {180, 44}), caption, kCaptionFont,
                  palette::kText, engine::TextAlignment::MiddleCenter, true);
    return button;
}

/// An on/off switch of the HUD row: greyed while off.
ToggleButton& MakeHudToggle(GameObject& hud, const std::string& name, float x, const std::string& caption,
                            const sprites::SpritePtr& icon) {
    // No click handler is passed, because the toggle it would call does not exist until the button
    // has been made; the listener is added further down.
    engine::Button& button =
        MakeHudButton(hud, name, {1.0f, 1.0f}, x, caption, icon, palette::kBlue, palette::kBlueDark, nullptr);
    auto& toggle = button.gameObject().AddComponent<ToggleButton>();
    toggle.imgIco = menukit::IconOf(button);
    toggle.sprOn = icon;
    toggle.sprOff = icon;
    // The listener keeps a Ref instead of a plain pointer and tests it at the press, so a click
    // without a toggle does nothing.
    const engine::Ref<ToggleButton> ref(&toggle);
    button.onClick.AddListener([ref] {
        if (ToggleButton* t = ref.Get()) t->OnBtnClicked();
    });
    return toggle;
}

/// The level's name and size in a pill at the top.
void BuildTitle(GameObject& hud, EditModeController& editor) {
    GameObject& pill = kit::MakeRect(hud, "LevelTitle", Place::At({0.5f, 1.0f}, {0, -105}, {620, 130}));
    Picture(pill, "Pill", Place::Stretch(), kPill, kit::RoundedSprite(0.5f));
    editor.txtLevelName = &kit::MakeText(pill, "TxtLevelName", {{0, 0.5f}, {1, 1}, {0, -4}, {-60, -8}, {0.5f, 0.5f}},
                                         "", 52.0f, palette::kText, engine::TextAlignment::MiddleCenter, true);
    // Shows a name as it was typed, even if it contains something that looks like a formatting
    // tag.
    editor.txtLevelName->richText = false;
    // One line, shrunk and then cut with "…", so a long name leaves the block count below it alone.
    editor.txtLevelName->wordWrap = false;
    editor.txtLevelName->minFontSize = kMinTitleFont;
    editor.txtBlockCount = &kit::MakeText(pill, "TxtBlockCount", {{0, 0}, {1, 0.5f}, {0, 6}, {-60, -12}, {0.5f, 0.5f}},
                                          "", 34.0f, palette::kTextMuted, engine::TextAlignment::MiddleCenter);
}

void BuildHud(GameObject& canvas, EditModeController& editor) {
    GameObject& hud = kit::MakeRect(canvas, "EditorHUD", Place::Stretch());
    editor.panelHUD = &hud;
    // The lambdas copy this Ref. Capturing the editor parameter by reference would leave them
    // dangling once this function has returned.
    const engine::Ref<EditModeController> self(&editor);
    BuildTitle(hud, editor);
    // Left of the row: undo and redo; right of it, next to the pause button: the two switches.
    editor.btnUndo = &MakeHudButton(hud, "BtnUndo", {0, 1}, 105.0f, "Undo", sprites::IconUndo(), palette::kViolet,
                                    palette::kVioletDark, [self] {
                                        if (self) self->OnBtnClicked_undo();
                                    });
    editor.btnRedo = &MakeHudButton(hud, "BtnRedo", {0, 1}, 255.0f, "Redo", sprites::IconRedo(), palette::kViolet,
                                    palette::kVioletDark, [self] {
                                        if (self) self->OnBtnClicked_redo();
                                    });
    // The row has a step of 150, a 130 square and a gap of 20. The switches stand at -405 and -255
    // from the right edge, so the place at -105, the mirror of Undo's, stays free for the pause
    // button.
    editor.toggleGuideline = &MakeHudToggle(hud, "BtnGuide", -405.0f, "Guides", sprites::IconGuide());
    editor.toggleGridSnap = &MakeHudToggle(hud, "BtnGrid", -255.0f, "Snap", sprites::IconGrid());

    // A first visit shows where to start.
    GameObject& hint = kit::MakeRect(hud, "EmptyHint", Place::At({0.5f, 0.5f}, {0, 60}, {760, 200}));
    Picture(hint, "Panel", Place::Stretch(), kPill, kit::RoundedSprite(0.25f));
    kit::MakeText(
        hint, "Text", Place::Stretch(24.0f),
        "Pick a block below to place it here.\n<color=#9EE0FF>Drag to scroll, tap a block to change it.</color>", 42.0f,
        palette::kText);
    // The hint is left active here; showing and hiding it is up to the controller through this
    // pointer.
    editor.objEmptyHint = &hint;

    // The two ways to test, stacked in the lower right corner above the palette, clear of the
    // middle of the view where blocks are placed.
    const float playX = -(36.0f + kPlaySize.x * 0.5f);
    // Centre of the lowest button, its lower edge 36 above the palette. The buttons above it
    // follow in steps of 146, the height of 116 plus a gap of 30, so Verify stands 292 higher than
    // Play.
    const float playY = kPaletteHeight + 36.0f + kPlaySize.y * 0.5f;
    popupkit::MakeIconButton(
        hud, "BtnPlay", Place::At({1.0f, 0.0f}, {playX, playY}, kPlaySize), "Play", menukit::IconPlay(), palette::kGo,
        palette::kGoDark,
        [self] {
            if (self) self->OnBtnClicked_play();
        },
        false);
    popupkit::MakeIconButton(
        hud, "BtnPlayFromHere", Place::At({1.0f, 0.0f}, {playX, playY + kPlaySize.y + 30.0f}, kPlaySize), "From here",
        sprites::IconPlayFrom(), palette::kBlue, palette::kBlueDark,
        [self] {
            if (self) self->OnBtnClicked_playFromHere();
        },
        false);
    popupkit::MakeIconButton(
        hud, "BtnVerify", Place::At({1.0f, 0.0f}, {playX, playY + 2.0f * (kPlaySize.y + 30.0f)}, kPlaySize), "Verify",
        sprites::IconCheck(), palette::kAmber, palette::kAmberDark,
        [self] {
            if (self) self->OnBtnClicked_verify();
        },
        false);
}

/// One palette tile: the kind's picture over its name; a press offers it for placing.
void BuildTile(GameObject& grid, BuildingBlockId id, int index) {
    const int col = index % kPaletteColumns, row = index / kPaletteColumns;
    const float rowWidth = kPaletteColumns * kTileSize.x + (kPaletteColumns - 1) * kTileGap;
    const float x = -rowWidth * 0.5f + kTileSize.x * 0.5f + static_cast<float>(col) * (kTileSize.x + kTileGap);
    const float y = -kTileSize.y * 0.5f - static_cast<float>(row) * (kTileSize.y + kTileGap);
    std::string name = "Tile" + BlockKindName(id);
    // The object name has no spaces: "Rope Mine" gives "TileRopeMine".
    std::erase(name, ' ');
    GameObject& tile = kit::MakeRect(grid, name, Place::At({0.5f, 1.0f}, {x, y}, kTileSize));
    // As large as the tile but 8 lower, so a darker lip shows under the face, which is made after
    // it.
    Picture(tile, "Shade", {{0, 0}, {1, 1}, {0, -8}, {0, 0}, {0.5f, 0.5f}}, kTileShade, kit::RoundedSprite(0.2f));
    engine::Image& face = kit::MakeImage(tile, "Face", Place::Stretch(), kTile, kit::RoundedSprite(0.2f));
    auto& button = tile.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    tile.AddComponent<EffectButtonClick>();
    auto& item = tile.AddComponent<EditBlockOnMenu>();
    // The id must be set on the component, since the click handler passes no argument to say which
    // kind was pressed.
    item.blockId = id;
    const engine::Ref<EditBlockOnMenu> ref(&item);
    button.onClick.AddListener([ref] {
        if (EditBlockOnMenu* i = ref.Get()) i->OnBtnClicked();
    });
    // On a tile of 196 x 120 this leaves 176 x 66, from 45 to 111 above the tile's lower edge. The
    // label below takes 4 to 44, so the two do not overlap; changing one offset means checking the
    // other.
    GameObject& holder = kit::MakeRect(tile, "PictureBox", {{0, 0}, {1, 1}, {0, 18}, {-20, -54}, {0.5f, 0.5f}});
    // The limit of 70 pixels per unit keeps small kinds small. It applies to looks up to about 2.4
    // units wide and 0.85 tall; larger ones, such as the rope circles, are shrunk to fit the box
    // of 172 x 60.
    BuildBlockPicture(holder, id, {kTileSize.x - 24.0f, kTileSize.y - 60.0f}, 70.0f);
    engine::Text& label =
        kit::MakeText(tile, "Label", {{0, 0}, {1, 0}, {0, 24}, {-12, 40}, {0.5f, 0.5f}}, BlockKindName(id), 28.0f,
                      palette::kTextMuted, engine::TextAlignment::MiddleCenter, true);
    label.wordWrap = false;  // a long kind's name shrinks on its line rather than covering the picture
    label.minFontSize = 22.0f;
}

void BuildPalette(GameObject& canvas, EditModeController& editor) {
    GameObject& panel = MakeBottomPanel(canvas, "Palette", kPaletteHeight);
    editor.panelBlocks = &panel;
    // Three rows of five, every kind in sight: the finish rope's row stood below the screen's edge before.
    GameObject& view =
        kit::MakeRect(panel, "PaletteScroll", {{0, 0}, {1, 1}, {0, -6}, {-2 * kPaletteInset, -28}, {0.5f, 0.5f}});
    // Fully transparent, but still there to be hit in the gaps, where no tile's face would take
    // the drag.
    kit::MakeImage(view, "Catcher", Place::Stretch(), Color{0, 0, 0, 0});  // drags between tiles scroll too
    // Anchored and pivoted at the top, so the height set below extends the grid downwards and the
    // first row stays put.
    GameObject& grid = kit::MakeRect(view, "Grid", {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f}});
    // Must equal the number of kinds in EditorBlocks.cpp. A smaller value leaves kinds out of the
    // palette, and a larger one adds tiles named "Block" with the look of kind 0.
    constexpr int kKinds = 15;
    // Rounds up: 15 kinds give 19 / 5 = 3 rows, and a sixteenth would open a fourth.
    const int rows = (kKinds + kPaletteColumns - 1) / kPaletteColumns;
    // Three rows give 360 + 24 + 12 = 396. The anchors meet vertically, so sizeDelta.y is the
    // height itself.
    grid.GetComponent<engine::RectTransform>()->sizeDelta.y = rows * kTileSize.y + (rows - 1) * kTileGap + 12.0f;
    for (int i = 0; i < kKinds; ++i) BuildTile(grid, static_cast<BuildingBlockId>(i), i);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.content = grid.GetComponent<engine::RectTransform>();
}

// Shown while a block is being moved, at the same bottom edge as the palette.
void BuildEndMovePanel(GameObject& canvas, EditModeController& editor) {
    GameObject& panel = MakeBottomPanel(canvas, "EndMovePanel", kEndMoveHeight);
    kit::MakeText(panel, "Hint", {{0, 1}, {1, 1}, {0, -62}, {-80, 70}, {0.5f, 0.5f}}, "Drag the block to move it",
                  46.0f, palette::kText, engine::TextAlignment::MiddleCenter, true);
    const engine::Ref<EditModeController> self(&editor);
    // BindKey returns the button it was given, so the calls nest and put both keys on Done. Back
    // therefore ends the move just as Confirm does; there is no separate way here to cancel it.
    popupkit::BindKey(popupkit::BindKey(popupkit::MakeIconButton(
                                            panel, "BtnEndMove", Place::At({0.5f, 0.0f}, {0, 100}, {380, 140}), "Done",
                                            sprites::IconCheck(), palette::kGo, palette::kGoDark,
                                            [self] {
                                                if (self) self->OnBtnClicked_endMove();
                                            },
                                            false),
                                        KeyAction::Back),
                      KeyAction::Confirm);
    // Starts hidden. The controller keeps the pointer and can bring the panel up when a move
    // begins.
    panel.SetActive(false);
    editor.panelEndMove = &panel;
}

/// The full-screen scroll surface behind the editor's UI: drags move the view, taps fall through
/// to the blocks (its tag says so).
void BuildDragSurface(GameObject& canvas, EditModeController& editor) {
    // Invisible through its alpha of 0, yet it covers the screen to receive the drags.
    engine::Image& surface = kit::MakeImage(canvas, "PanelDragCamera", Place::Stretch(), Color{0, 0, 0, 0});
    GameObject& obj = surface.gameObject();
    obj.tag = tags::kIgnoreRaycast2D;
    // Begins as tall as the surface itself. With the pivot at the top edge, a greater height
    // extends it downwards.
    GameObject& content = kit::MakeRect(obj, "ScrollContent", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f}});
    auto& scroll = obj.AddComponent<engine::ScrollRect>();
    scroll.content = content.GetComponent<engine::RectTransform>();
    editor.panelDragCamera = &obj;
    editor.scrollRect = &scroll;
}

// The marker's picture and its grey-out effect sit together on the root, as they do on the parts
// of an editor block. One template serves all guidelines.
const engine::Template& GuideTemplate() {
    static const engine::Template t("Guideline", [](GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>(sprites::GuideMarker(), drawing::kEffects);
        root.AddComponent<SpriteGrayscale>();
    });
    return t;
}

// The flag picks the sprite for the upper or the lower cover. No position or size is set here; the
// controller receives both renderers.
engine::SpriteRenderer& MakeCover(GameObject& root, const std::string& name, bool above) {
    GameObject& cover = root.engine().CreateObject(name, &root.transform());
    return cover.AddComponent<engine::SpriteRenderer>(sprites::EditorCover(above), kCoverOrder);
}

// The canvas is parented to the mode's root, so it belongs to that mode. Both modes use the same
// sorting order.
GameObject& MakeModeCanvas(GameObject& root, const std::string& name) {
    return kit::MakeCanvas(root.engine(), name, kHudSortingOrder, &root);
}

// The controller comes first because the builders below write into its fields.
void BuildEditMode(GameObject& root) {
    auto& editor = root.AddComponent<EditModeController>();
    editor.camRangeMul = kCamRangeMul;
    editor.scrollRangeMul = kScrollRangeMul;
    editor.cfgEditBlocks = &EditorBlocks();
    // Made from the same constant that BuildEditorBlock sets as the layer of its roots, where the
    // colliders are. If the two differed, the editor's touch rays would miss the blocks.
    editor.editBlockLayer = engine::LayerBit(kEditorBlockLayer);
    editor.prefabGuideline = &GuideTemplate();
    editor.guideBlockDistance = kBounceReach;
    editor.gridSize = kGrid;
    editor.blocksParent = &root.engine().CreateObject("EditBlocks", &root.transform());
    editor.coverTop = &MakeCover(root, "CoverTop", true);
    editor.coverBottom = &MakeCover(root, "CoverBottom", false);

    GameObject& canvas = MakeModeCanvas(root, "EditorCanvas");
    // The order of these calls matters: the drag surface has to lie behind the other widgets, or
    // it would take the presses meant for buttons and tiles.
    BuildDragSurface(canvas, editor);
    BuildHud(canvas, editor);
    BuildPalette(canvas, editor);
    BuildEndMovePanel(canvas, editor);
}

void BuildPreviewMode(GameObject& root) {
    auto& preview = root.AddComponent<PreviewModeController>();
    // The playable blocks, not the still ones from EditorBlocks(), so a preview runs the level
    // with the real behaviour.
    preview.cfgBlocks = &PlayableBlocks();
    preview.playerPrefab = &PlayerTemplate();
    preview.startPlayerPosY = 1.0f;
    preview.ghostPrefab = &GhostTemplate();
    GameObject& canvas = MakeModeCanvas(root, "PreviewCanvas");
    GameObject& label = kit::MakeRect(canvas, "LevelLabel", Place::At({0.5f, 1.0f}, {0, kHudRowY}, {560, 124}));
    Picture(label, "Pill", Place::Stretch(), kPill, kit::RoundedSprite(0.5f));
    preview.objLevelLabel = &label;
    preview.txtLevelName = &kit::MakeText(label, "TxtLevelName", {{0, 0}, {1, 1}, {0, 0}, {-60, 0}, {0.5f, 0.5f}}, "",
                                          56.0f, palette::kText, engine::TextAlignment::MiddleCenter, true);
    // The same treatment as the title in the editor: tags shown as typed, one line, shrunk down to
    // 36 at the smallest.
    preview.txtLevelName->richText = false;
    preview.txtLevelName->wordWrap = false;
    preview.txtLevelName->minFontSize = kMinTitleFont;
    // The label reaches 62 below the row's centre and the badge starts 71 below it, which leaves a
    // gap of 9. They are separate objects, so the controller can show one without the other.
    GameObject& badge = kit::MakeRect(canvas, "TestPlay", Place::At({0.5f, 1.0f}, {0, kHudRowY - 100.0f}, {280, 58}));
    Picture(badge, "Ribbon", Place::Stretch(), palette::kAccent, kit::RoundedSprite(0.5f));
    kit::MakeText(badge, "Label", Place::Stretch(), "TEST PLAY", 34.0f, palette::kTextDark,
                  engine::TextAlignment::MiddleCenter, true);
    preview.objTestPlay = &badge;
}

}  // namespace

// The template is made on the first call and shared afterwards; callers get a reference to the
// same object.
const engine::Template& EditModeTemplate() {
    static const engine::Template t("EditMode", BuildEditMode);
    return t;
}

const engine::Template& PreviewModeTemplate() {
    static const engine::Template t("PreviewMode", BuildPreviewMode);
    return t;
}

}  // namespace game
