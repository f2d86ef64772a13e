/*
 * Builds the dialog for typing a level's name, with a message line, a text field, a length hint
 * and two alternative confirm buttons. Each edit and each button press is passed to
 * PopupChangeName, which also receives pointers to the message, the field, both buttons and the
 * groups around them. The builder itself does not choose between the groups; it leaves that to
 * whoever uses those pointers.
 */
#include "game/content/editor/NameDialog.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/base/PopupKit.h"
#include "game/editor/PopupChangeName.h"
#include "game/look/Palette.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using kit::Place;

// The field and hint hang from the top edge and the confirm button stands on the bottom one, so a
// lower card closes the gap between them, now 760 - 435 - 250 = 75.
constexpr float kCardHeight = 760.0f;
constexpr engine::Vector2 kFieldSize{720.0f, 136.0f};
constexpr float kFieldFont = 54.0f;
constexpr engine::Vector2 kConfirmSize{460.0f, 160.0f};

/// The text field: the typed name in plain text, the hint in grey.
engine::InputField& MakeField(GameObject& card) {
    engine::InputField& field =
        popupkit::MakeTextField(card, "InputName", Place::At({0.5f, 1.0f}, {0, -290}, kFieldSize), kFieldFont);
    // The same constant feeds the length hint under the field, so the limit and the text agree.
    field.characterLimit = PopupChangeName::MAX_NAME_LENGTH;
    return field;
}

/// A confirm button whose face, shade and label grey out together while it cannot be pressed.
engine::Button& MakeConfirm(GameObject& group, const std::string& name, engine::Color face, engine::Color shade,
                            float fontSize, std::function<void()> onClick) {
    engine::Button& button = kit::MakeButton(group, name, Place::At({0.5f, 0.5f}, {0, 0}, kConfirmSize), "Confirm",
                                             face, shade, std::move(onClick), fontSize);
    // Has to follow MakeButton, which creates these images; one added to the button later would
    // not get the component.
    for (engine::Image* img : button.gameObject().GetComponentsInChildren<engine::Image>(true))
        img->gameObject().AddComponent<UIGrayscale>();
    if (auto* label = button.gameObject().GetComponentInChildren<engine::Text>(true)) label->lineSpacing = 0.9f;
    return popupkit::BindKey(button, KeyAction::Confirm);  // Enter ends the typing, then confirms
}

void BuildChangeName(GameObject& root) {
    auto& popup = root.AddComponent<PopupChangeName>();
    GameObject& card = popupkit::MakeFrame(root, popup, "", kCardHeight);
    // The frame's title line carries the dialog's message.
    if (engine::Transform* title = card.transform().Find("Title"))
        popup.txtMsg = title->gameObject().GetComponent<engine::Text>();
    // Room for two lines beside the close button ("Create new level with name:" takes two).
    if (engine::Text* msg = popup.txtMsg.Get()) {
        // Skipped when the frame has no title line or it carries no text, in which case txtMsg
        // stays unset.
        msg->fontSize = 54.0f;
        auto* rt = msg->gameObject().GetComponent<engine::RectTransform>();
        rt->anchoredPosition = {0.0f, -120.0f};
        // The width is relative to the anchors: on a line stretched across the card, -240 leaves
        // 120 free on each side.
        rt->sizeDelta = {-240.0f, 150.0f};
    }
    const engine::Ref<PopupChangeName> self(&popup);
    engine::InputField& field = MakeField(card);
    field.onValueChanged.AddListener([self](const std::string& text) {
        if (self) self->OnChangedName(text);
    });
    popup.inputName = &field;
    kit::MakeText(card, "LengthHint", Place::At({0.5f, 1.0f}, {0, -405}, {700, 60}),
                  "Up to " + std::to_string(PopupChangeName::MAX_NAME_LENGTH) + " characters", 36.0f,
                  palette::kIconGrey);

    // Both groups take the same place and size, so only one should be active at a time. With both
    // shown, HasAds, made second, would cover NoAds, and both buttons bind the Confirm key.
    GameObject& noAds = kit::MakeRect(card, "NoAds", Place::At({0.5f, 0.0f}, {0, 170}, kConfirmSize));
    popup.btnChangeNoAds = &MakeConfirm(noAds, "BtnChangeNoAds", palette::kGo, palette::kGoDark, 60.0f, [self] {
        if (self) self->OnBtnClicked_changeNoAds();
    });
    popup.objNoAds = &noAds;
    GameObject& hasAds = kit::MakeRect(card, "HasAds", Place::At({0.5f, 0.0f}, {0, 170}, kConfirmSize));
    // A separate handler from the other button's, so the popup knows which of the two was pressed.
    // The label is also smaller, 48 against 60.
    popup.btnChangeHasAds =
        &MakeConfirm(hasAds, "BtnChangeHasAds", palette::kViolet, palette::kVioletDark, 48.0f, [self] {
            if (self) self->OnBtnClicked_changeHasAds();
        });
    popup.objHasAds = &hasAds;

    popupkit::MakeCloseButton(card, [self] {
        if (self) self->OnBtnClicked_close();
    });
}

}  // namespace

const engine::Template& PopupChangeNameTemplate() {
    static const engine::Template t("PopupChangeName", BuildChangeName);
    return t;
}

}  // namespace game
