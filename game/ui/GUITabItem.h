#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class EffectButtonClick;

/// One button of a tab bar: shows the tab's name, looks pressed while its tab is selected, and
/// then cannot be clicked.
class GUITabItem : public engine::Component {
public:
    engine::Ref<engine::Image> imgBtn;                ///< the button's background
    engine::Ref<engine::Text> txtBtn;                 ///< the tab's name
    engine::Ref<engine::Button> btn;                  ///< its click calls OnBtnClicked
    std::shared_ptr<const engine::Sprite> sprNormal;  ///< background of an unselected tab
    std::shared_ptr<const engine::Sprite> sprPress;   ///< background of the selected tab
    engine::Ref<EffectButtonClick> effectClick;       ///< the press effect
    std::function<void(GUITabItem&)> OnClicked;       ///< told when the button is clicked

    /// Shows `txtStr` (each backslash-n pair becomes a line break) and keeps the click callback.
    void SetData(const std::string& txtStr, std::function<void(GUITabItem&)> onClicked);
    /// Pressed: not clickable, the pressed background, no press effect. Not pressed: the opposite.
    void SetIsPress(bool isPress);
    /// The button's click: tells OnClicked, if set.
    void OnBtnClicked();
    /// Whether the button shows its tab as selected.
    [[nodiscard]] bool IsPress() const { return isPress; }

private:
    bool isPress = false;
};

}  // namespace game
