/*
 * Keeps a value within a range and shows it through the horizontal anchors of a fill and a handle.
 * Pointer presses and drags are converted to a fraction of the track's width, while
 * SetValueWithoutNotify() constrains the stored value and redraws for the setters and the frame
 * update alike.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Constrain(float value) const {
    // Sorting the ends lets minValue be the larger one, for a reversed slider.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = Clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also works reversed: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrain(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // Compares after constraining, so pushing beyond an end already reached raises no event.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The track is the fill's parent when there is a fill, else the slider itself.
    const RectTransform* track = nullptr;
    // The fill's own width changes with the value, so it cannot serve as the measure.
    if (const RectTransform* fill = fillRect.Get()) track = fill->ParentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    track->EnsureLayout();
    const Transform& t = track->transform();
    const Vector3 local = t.InverseTransformPoint(Vector3{screenPoint, t.Position().z});
    const Rect r = track->Rect();
    if (r.width == 0.0f) return;
    // On a 200 wide track starting at -100, a press at local x -50 gives 0.25.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (interactable) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (interactable) SetFromPointer(data.position);
}

void Slider::OnEnable() {
    SetValueWithoutNotify(value_);
}

// Range and rounding are plain fields, so the value and the fill follow them each frame.
void Slider::Update() {
    SetValueWithoutNotify(value_);
}

}  // namespace engine
