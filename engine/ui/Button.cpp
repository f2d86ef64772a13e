/*
 * Turns pointer and lifecycle callbacks into a pressed flag and a tint, which RefreshTint works
 * out afresh from interactable and that flag each time, so no callback has to undo what another
 * one set.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::RefreshTint() {
    Graphic* g = Target();
    if (!g) return;
    g->SetTint(!interactable ? disabledColor : (pressed_ ? pressedColor : normalColor));
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnEnable() {
    RefreshTint();
}

void Button::OnDisable() {
    // A press held while the button is disabled would otherwise still show when it is enabled
    // again.
    pressed_ = false;
    RefreshTint();
}

// The flag is a plain field, so the tint follows it each frame.
void Button::Update() {
    RefreshTint();
}

}  // namespace engine
