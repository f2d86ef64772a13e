/*
 * Edits a UTF-8 string and mirrors it into a text component and a hint. Focus is held by the UI
 * system, which this code asks rather than keeping a flag. Typed changes are cut to the limit,
 * displayed, and then reported to listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool InputField::IsFocused() const {
    return engine().ui().FocusedField() == this;
}

void InputField::ActivateInputField() {
    if (!interactable || !IsActiveAndEnabled()) return;
    engine().ui().Focus(*this);
}

void InputField::DeactivateInputField() {
    engine().ui().Unfocus(*this);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnFocusLost() {
    RefreshDisplay();
    onEndEdit.Invoke(text);
}

void InputField::Truncate() {
    if (characterLimit <= 0) return;
    size_t i = 0;
    // Steps by whole characters so that the cut never splits one: with a limit of 2, "aéb" keeps 1
    // + 2 = 3 bytes.
    for (int n = 0; n < characterLimit && i < text.size(); ++n) i += TextLayout::CharacterLength(text, i);
    if (i < text.size()) text.resize(i);
}

void InputField::AppendText(std::string_view utf8) {
    const std::string before = text;
    for (char ch : utf8) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and accented
        // letters would be lost.
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) text.push_back(ch);
    }
    Truncate();
    // Typing at the limit is cut back to the same text and notifies nobody.
    if (text == before) return;
    RefreshDisplay();
    onValueChanged.Invoke(text);
}

void InputField::DeleteLastCharacter() {
    if (text.empty()) return;
    size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    text.resize(last);
    RefreshDisplay();
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = std::move(value);
    Truncate();
    RefreshDisplay();
}

void InputField::RefreshDisplay() {
    if (Text* shown = textComponent.Get()) {
        shown->richText = false;
        if (shown_ != text || shown->text != text) {
            shown_ = text;
            shown->text = text;
        }
    }
    if (Text* hintText = hint.Get()) {
        if (hintText->Enabled() != text.empty()) hintText->SetEnabled(text.empty());
    }
}

void InputField::OnDisable() {
    if (IsFocused()) DeactivateInputField();
}

// The text is a plain field, so the display follows it each frame.
void InputField::Update() {
    RefreshDisplay();
}

}  // namespace engine
