#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// One on-screen steering button: turns pointer presses and releases into a held state and a
/// pressed pulse that lasts exactly one frame update.
class UserInputButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    /// A pointer went down on the button.
    void OnPointerDown(const engine::PointerEventData& data) override;
    /// A pointer that pressed the button was released; it stays held while another one is down.
    void OnPointerUp(const engine::PointerEventData& data) override;

    /// While set, the button holds what `held` answers at each of its updates instead of what the
    /// fingers do, and ignores the fingers: a replay plays through it. `wasHeld` is what it held at
    /// the update before. Setting none hands the button back to the fingers, released.
    void SetDriver(std::function<bool()> held, bool wasHeld);

    /// The button is held.
    [[nodiscard]] bool GetKey() const { return isPressing; }
    /// The press began in this frame.
    [[nodiscard]] bool GetKeyDown() const { return isDown; }

private:
    void Update() override;
    void OnDisable() override;

    bool isPressing = false;
    bool isDown = false;
    bool prevIsPressing = false;
    std::vector<int> pressingPointers;  // the fingers down on the button; isPressing while any is
    std::function<bool()> driver;
};

}  // namespace game
