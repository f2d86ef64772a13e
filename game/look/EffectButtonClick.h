#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// The press effect of the game's buttons: the button shrinks while pressed and clicks when
/// released. While not interactable, presses and releases are ignored.
class EffectButtonClick : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    float pressEffectAmount = 0.97f;  ///< scale factor while pressed
    bool playClickSound = true;       ///< whether a release plays the click sound

    /// Whether presses and releases have an effect.
    [[nodiscard]] bool Interactable() const { return interactable; }
    /// Switches the effect on or off (a button that cannot be used).
    void SetInteractable(bool isInteractable) { interactable = isInteractable; }

    /// Keeps the scale and shrinks the button.
    void OnPointerDown(const engine::PointerEventData& data) override;
    /// Restores the kept scale and plays the click sound.
    void OnPointerUp(const engine::PointerEventData& data) override;

private:
    bool interactable = true;
    engine::Vector3 cacheScale{1.0f, 1.0f, 1.0f};
    bool hasCachedScale = false;  // a seen press left a scale to restore
};

}  // namespace game
