#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "game/data/CustomLevelRules.h"
#include "game/ui/PopupBase.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

/// The text-entry dialog for names: the display name, a level's new name, a new level's name.
/// Each caller decides whether confirming is free or needs a watched rewarded advertisement.
/// What the player confirms is delivered without the spaces around it; a name of nothing but
/// spaces cannot be confirmed. The text field takes at most MAX_NAME_LENGTH characters.
class PopupChangeName : public PopupBase {
public:
    /// The longest name the dialog accepts, in characters.
    static constexpr int MAX_NAME_LENGTH = CustomLevelRules::kMaxTypedNameChars;

    engine::Ref<engine::Text> txtMsg;             ///< the dialog's title line
    engine::Ref<engine::InputField> inputName;    ///< the name being typed; its hint shows what to type
    engine::Ref<engine::GameObject> objHasAds;    ///< shown when confirming needs an advertisement
    engine::Ref<engine::GameObject> objNoAds;     ///< shown when confirming is free
    engine::Ref<engine::Button> btnChangeHasAds;  ///< watch an advertisement, then confirm
    engine::Ref<engine::Button> btnChangeNoAds;   ///< confirm at once

    /// Fills and arms the dialog for one use.
    void SetData(const std::string& msg, const std::string& positiveBtnText, const std::string& hintText,
                 const std::string& oldName, std::function<void(const std::string&)> actionChange, bool hasAds);
    /// The typed text changed.
    void OnChangedName(const std::string& val);
    /// Enables each confirm button when there is a name (and, for the advertisement, one loaded).
    void SetActiveBtnChange();
    /// Keeps the advertisement button disabled until a rewarded advertisement has loaded.
    engine::Routine WaitAdsAvailable();
    /// Confirms: starts closing and delivers the name at once (once per opening).
    void OnAgreeChangeName();
    void OnBtnClicked_changeNoAds();
    void OnBtnClicked_changeHasAds();
    /// The close button: closes without delivering anything.
    void OnBtnClicked_close();

    /// A name as it is delivered: without the white space around it.
    [[nodiscard]] static std::string TrimName(std::string_view text);

    void OnShowPopup() override;

private:
    [[nodiscard]] bool HasName() const;

    std::function<void(const std::string&)> actionChange;
    engine::RoutineId waitAdsRoutine = 0;
    bool answered = false;  // confirmed or closed: later presses during the closing do nothing
};

}  // namespace game
