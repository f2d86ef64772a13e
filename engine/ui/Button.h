#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

/// A clickable element: fires onClick when clicked while interactable, and tints its target
/// graphic for the normal, pressed and disabled states. A button that is not interactable
/// still catches presses (they do not fall through to what lies below) but never clicks.
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    bool interactable = true;                        ///< whether clicks fire
    Ref<Graphic> targetGraphic;                      ///< the graphic tinted by state; the object's own when unset
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};       ///< tint at rest
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};   ///< tint while held
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< tint when not interactable
    UiEvent<> onClick;                               ///< called on each click

    /// Whether a press is held on the button now.
    [[nodiscard]] bool IsPressed() const { return pressed_; }
    /// Applies the tint of the current state to the target graphic.
    void RefreshTint();

    /// Shows the pressed tint.
    void OnPointerDown(const PointerEventData& data) override;
    /// Back to the normal tint.
    void OnPointerUp(const PointerEventData& data) override;
    /// Fires onClick when interactable.
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    [[nodiscard]] Graphic* Target() const;

    bool pressed_ = false;
};

}  // namespace engine
