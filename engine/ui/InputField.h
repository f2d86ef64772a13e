#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

/// A one-line text entry. A click focuses it (the platform is asked for a text keyboard); while
/// focused, typed text is appended, Backspace removes the last character and Return ends the
/// editing, as does a press anywhere else. Its text is shown in plain mode, never as markup.
class InputField final : public Component, public IPointerClickHandler {
public:
    std::string text;                            ///< the entered text, UTF-8
    Ref<Text> textComponent;                     ///< shows the text (switched to plain mode)
    Ref<Text> hint;                              ///< shown while the text is empty
    int characterLimit = 0;                      ///< most characters (code points) accepted; 0 for no limit
    bool interactable = true;                    ///< whether a click focuses it
    std::string label;                           ///< what the field asks for, named to assistive technology
    UiEvent<const std::string&> onValueChanged;  ///< called with the text after each change by typing
    UiEvent<const std::string&> onEndEdit;       ///< called with the text when editing ends

    /// Whether it takes typed text now.
    [[nodiscard]] bool IsFocused() const;
    /// Takes the keyboard (as a click does).
    void ActivateInputField();
    /// Ends the editing, if focused.
    void DeactivateInputField();
    /// Appends typed text (control characters dropped, cut at the character limit).
    void AppendText(std::string_view utf8);
    /// Removes the last UTF-8 character.
    void DeleteLastCharacter();
    /// Sets the text (cut at the character limit) without calling listeners.
    void SetTextWithoutNotify(std::string value);

    /// Focuses the field when interactable.
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDisable() override;
    void Update() override;

private:
    friend class UiSystem;
    /// Called by the UI system when the keyboard was taken away.
    void OnFocusLost();
    void RefreshDisplay();
    void Truncate();

    std::string shown_;  // what the text component was last given, so it is updated only on change
};

}  // namespace engine
