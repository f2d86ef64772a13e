#pragma once

#include "engine/core/Engine.h"
#include "game/ui/PopupBase.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

/// The dialog of the own-levels tab that adds a level from its code: the code is pasted into the field
/// (with the Paste button, the keyboard's paste or by typing) and Add puts the level at the end of the
/// player's levels. A text that holds no level is explained in the confirm popup, over the dialog, so
/// the player can paste again.
class PopupPasteLevelCode : public PopupBase {
public:
    engine::Ref<engine::InputField> inputCode;  ///< the pasted code
    engine::Ref<engine::Button> btnAdd;         ///< enabled while the field holds something

    /// An empty field, focused, for one use.
    void SetData();
    /// Asks for the clipboard's text, which goes into the field (replacing what it held) when it comes.
    void OnBtnClicked_paste();
    /// Adds the code's level and closes, or explains why the code holds none.
    void OnBtnClicked_add();
    /// Closes without adding anything.
    void OnBtnClicked_close();
    /// The field's text changed.
    void OnChangedCode(const std::string& text);

    void OnShowPopup() override;

private:
    void RefreshAdd();
    /// The clipboard's answer to the paste asked for as `asked`; a later ask or the dialog's end drops it.
    void TakePastedText(int asked, const std::string& text);

    bool answered = false;  // added or closed: later presses during the closing do nothing
    int pasteAsks = 0;      // counts the pastes asked for, so only the last one's answer is taken
};

}  // namespace game
