#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A horizontal value picker: pressing or dragging along it sets the value (when interactable);
/// the fill rect's right anchor follows the normalized value.
class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.0f;          ///< value at the left end
    float maxValue = 1.0f;          ///< value at the right end
    bool wholeNumbers = false;      ///< rounds the value to integers
    bool interactable = true;       ///< whether the pointer changes the value
    Ref<RectTransform> fillRect;    ///< stretched from the left to the value; its parent is the track
    Ref<RectTransform> handleRect;  ///< optional knob placed at the value
    UiEvent<float> onValueChanged;  ///< called with the new value when it changes

    /// The current value.
    [[nodiscard]] float Value() const { return value_; }
    /// Sets the value (clamped, rounded with wholeNumbers) and tells the listeners when it changed.
    void SetValue(float value);
    /// Sets the value without telling the listeners.
    void SetValueWithoutNotify(float value);
    /// The value as a fraction from minValue to maxValue.
    [[nodiscard]] float NormalizedValue() const;
    /// Sets the value from a fraction from minValue to maxValue.
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

    /// Jumps to the pressed point when interactable.
    void OnPointerDown(const PointerEventData& data) override;
    /// Follows the pointer when interactable.
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    [[nodiscard]] float Constrain(float value) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);

    float value_ = 0.0f;
};

}  // namespace engine
