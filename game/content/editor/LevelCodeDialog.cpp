/*
 * Draws the copy and paste icons and builds the dialog in which a level code is entered. The
 * builder connects the text field and the Paste, Add and close buttons to handlers of
 * PopupPasteLevelCode, and gives the popup pointers to the field and the Add button. Icons and
 * template are function-local statics, made on first use and shared from then on.
 */
#include "game/content/editor/LevelCodeDialog.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/content/base/PopupKit.h"
#include "game/data/LevelShareCode.h"
#include "game/editor/PopupPasteLevelCode.h"
#include "game/look/EditorIcons.h"
#include "game/look/IconDrawing.h"
#include "game/look/Palette.h"
#include "game/look/UiKit.h"

namespace game {

namespace sprites {

SpritePtr IconCopy() {
    static const SpritePtr sprite = MakeIcon("IconCopy", [](SpriteBuilder& b, bool s) {
        b.Frame({-0.08f, 0.08f}, {0.46f, 0.56f}, 0.09f, Ink(s));
        b.Round({0.1f, -0.1f}, {0.46f, 0.56f}, 0.06f, Ink(s));
        // With s set only the sheets are drawn, without the lines of writing.
        if (s) return;
        // The lines land at 0.02, -0.10 and -0.22, so the middle one lies on the centre of the
        // front sheet.
        for (const float y : {0.0f, -0.12f, -0.24f})
            b.Rect({0.1f, y + 0.02f}, {0.26f, 0.05f}, palette::kInk.WithAlpha(0.45f));
    });
    return sprite;
}

SpritePtr IconPaste() {
    static const SpritePtr sprite = MakeIcon("IconPaste", [](SpriteBuilder& b, bool s) {
        b.Round({0.0f, -0.04f}, {0.58f, 0.7f}, 0.08f, Ink(s));
        // The clip spans 0.24 to 0.38 and the board ends at 0.31, so the clip straddles the
        // board's top edge.
        b.Round({0.0f, 0.31f}, {0.3f, 0.14f}, 0.05f, Ink(s));
        if (s) return;
        b.Round({0.0f, -0.07f}, {0.4f, 0.48f}, 0.04f, palette::kInk.WithAlpha(0.25f));
        b.Round({0.0f, 0.31f}, {0.16f, 0.06f}, 0.03f, palette::kInk.WithAlpha(0.45f));
    });
    return sprite;
}

}  // namespace sprites

namespace {

using engine::GameObject;
using kit::Place;

// The field hangs from the top edge and the buttons stand on the bottom edge, so this height
// decides the space between them: 780 - 428 - 250 = 102.
constexpr float kCardHeight = 780.0f;
constexpr engine::Vector2 kFieldSize{720.0f, 136.0f};
constexpr float kFieldFont = 44.0f;
constexpr engine::Vector2 kButtonSize{330.0f, 150.0f};

void BuildPasteLevelCode(GameObject& root) {
    auto& popup = root.AddComponent<PopupPasteLevelCode>();
    GameObject& card = popupkit::MakeFrame(root, popup, "Add a Level", kCardHeight);
    // The text takes the prefix from LevelShareCode, so the hint follows if the prefix changes.
    kit::MakeText(card, "Hint", Place::At({0.5f, 1.0f}, {0, -215}, {720, 110}),
                  "Paste a level code someone sent you.\nIt starts with " + std::string(LevelShareCode::kPrefix), 38.0f,
                  palette::kIconGrey);
    const engine::Ref<PopupPasteLevelCode> self(&popup);
    engine::InputField& field =
        popupkit::MakeTextField(card, "InputCode", Place::At({0.5f, 1.0f}, {0, -360}, kFieldSize), kFieldFont);
    // The placeholder is replaced only if the field has one.
    if (engine::Text* shown = field.hint.Get()) shown->text = std::string(LevelShareCode::kPrefix) + "...";
    field.label = "Level code";
    field.onValueChanged.AddListener([self](const std::string& text) {
        if (self) self->OnChangedCode(text);
    });
    popup.inputCode = &field;

    // At -185 and 185 with a width of 330, the two buttons leave 40 between them and end at 350 on
    // either side, just inside the field's 360.
    popupkit::MakeIconButton(
        card, "BtnPaste", Place::At({0.5f, 0.0f}, {-185, 175}, kButtonSize), "Paste", sprites::IconPaste(),
        palette::kBlue, palette::kBlueDark,
        [self] {
            if (self) self->OnBtnClicked_paste();
        },
        false);
    popup.btnAdd = &popupkit::MakeIconButton(
        card, "BtnAdd", Place::At({0.5f, 0.0f}, {185, 175}, kButtonSize), "Add", sprites::IconPlus(), palette::kGo,
        palette::kGoDark,
        [self] {
            if (self) self->OnBtnClicked_add();
        },
        true);
    // The key goes to Add alone; Paste is reached by its button.
    popupkit::BindKey(*popup.btnAdd, KeyAction::Confirm);
    popupkit::MakeCloseButton(card, [self] {
        if (self) self->OnBtnClicked_close();
    });
}

}  // namespace

const engine::Template& PopupPasteLevelCodeTemplate() {
    static const engine::Template t("PopupPasteLevelCode", BuildPasteLevelCode);
    return t;
}

}  // namespace game
