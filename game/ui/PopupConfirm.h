#pragma once

#include <functional>
#include <string>

#include "game/ui/PopupBase.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace game {

/// A message with yes/no or ok buttons.
class PopupConfirm : public PopupBase {
public:
    engine::Ref<engine::Text> txtMsg;
    engine::Ref<engine::Button> btnYes;
    engine::Ref<engine::Button> btnNo;
    engine::Ref<engine::Button> btnOk;
    std::function<void()> actionYes;
    std::function<void()> actionNo;
    std::function<void()> actionOk;

    /// Shows the confirmation with yes and no.
    static PopupConfirm* ShowYesNoConfirm(const std::string& msg, std::function<void()> yes, std::function<void()> no);
    /// Shows the confirmation with ok.
    static PopupConfirm* ShowOkConfirm(const std::string& msg, std::function<void()> ok);

    /// Shows the message with the yes and no buttons.
    void SetData(const std::string& msg, std::function<void()> yes, std::function<void()> no);
    /// Shows the message with the ok button.
    void SetData(const std::string& msg, std::function<void()> ok);
    void OnBtnClick_yes() { Answer(actionYes); }
    void OnBtnClick_no() { Answer(actionNo); }
    void OnBtnClick_ok() { Answer(actionOk); }

private:
    void Answer(std::function<void()>& action);
    void ShowButtons(bool yesNo);
};

}  // namespace game
