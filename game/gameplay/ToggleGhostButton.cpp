/*
 * Keeps the stored ghost setting, the switch and its label in step: enabling copies storage into
 * both, and a later change runs the callback, which writes it back.
 */
#include "game/gameplay/ToggleGhostButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/data/MyStorage.h"
#include "game/gameplay/GhostBody.h"

namespace game {

void ToggleGhostButton::Start() {
    ToggleButton::Start();
    const engine::Ref<ToggleGhostButton> self(this);
    actionChangeVal = {[self](bool isOn) {
        // Storage is written before the button is checked, so the choice is kept even when the
        // button is already gone.
        if (MyStorage* storage = MyStorage::Instance.Get()) storage->SetIsGhostOn(isOn);
        if (!self) return;
        self->ShowLabel(isOn);
        if (isOn) return;
        if (GhostBody* ghost = self->engine().FindComponent<GhostBody>()) ghost->Stop();
    }};
}

void ToggleGhostButton::OnEnable() {
    ToggleButton::OnEnable();
    const MyStorage* storage = MyStorage::Instance.Get();
    const bool isOn = storage == nullptr || storage->IsGhostOn();
    SetIsOn(isOn);
    ShowLabel(isOn);
}

void ToggleGhostButton::ShowLabel(bool isOn) {
    if (engine::Text* label = txtLabel.Get()) label->text = isOn ? "Ghost: on" : "Ghost: off";
}

}  // namespace game
