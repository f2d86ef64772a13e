#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/look/UIGrayscale.h"

namespace game {

/// An on/off switch button: shows its state with an icon and a grey-out (greyed while off) and
/// tells its callbacks the state after every assignment, also an unchanged one.
class ToggleButton : public engine::Component {
public:
    engine::Ref<engine::Image> imgIco;                       ///< the icon showing the state (may be empty)
    std::shared_ptr<const engine::Sprite> sprOn;             ///< icon while on
    std::shared_ptr<const engine::Sprite> sprOff;            ///< icon while off
    std::vector<std::function<void(bool)>> actionChangeVal;  ///< told the state after every assignment

    /// The grey-out effects in the button's object tree, found on first use and then kept.
    [[nodiscard]] const std::vector<engine::Ref<UIGrayscale>>& ListGrayscale();
    /// The state.
    [[nodiscard]] bool IsOn() const { return isOn; }
    /// Sets the state, then the icon, then the grey-outs, then tells the callbacks.
    void SetIsOn(bool value);
    /// The button's click: flips the state.
    void OnBtnClicked() { SetIsOn(!isOn); }

protected:
    /// Start-up hook; the derived switches extend it, calling this first.
    void Start() override {}
    /// Enabling hook; the derived switches extend it, calling this first.
    void OnEnable() override {}

private:
    std::vector<engine::Ref<UIGrayscale>> listGrayscale;
    bool listGrayscaleFound = false;
    bool isOn = true;
};

}  // namespace game
