#include "game/ui/KeyButtons.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/KeyShortcut.h"

namespace game {

namespace {

/// The shown, usable, reachable shortcut of an action with the lowest rank, or null.
engine::GameObject* Reachable(engine::Engine& engine, KeyAction action) {
    engine::GameObject* best = nullptr;
    int bestRank = 0;
    for (const engine::Ref<KeyShortcut>& ref : KeyShortcut::Enabled()) {
        KeyShortcut* s = ref.Get();
        if (s == nullptr || s->action != action || (best != nullptr && s->rank >= bestRank)) continue;
        engine::GameObject& obj = s->gameObject();
        const engine::Button* button = obj.GetComponent<engine::Button>();
        if (button != nullptr && !button->interactable) continue;
        if (!engine.ui().TakesTapAtCenter(obj)) continue;
        best = &obj;
        bestRank = s->rank;
    }
    return best;
}

}  // namespace

bool KeyButtons::Press(KeyAction action) {
    engine::GameObject* target = Reachable(engine(), action);
    // Start pauses a level in play (the pause button answers it); elsewhere it is the main button.
    if (target == nullptr && action == KeyAction::Start) target = Reachable(engine(), KeyAction::Confirm);
    if (target == nullptr) return false;
    engine().ui().Tap(*target, kKeyPointer);
    return true;
}

void KeyButtons::Update() {
    const bool typing = engine().ui().FocusedField() != nullptr;
    for (const engine::InputEvent& e : engine().input().FrameEvents()) {
        if (e.type != engine::InputEvent::Type::KeyDown) continue;
        const KeyAction action = ActionOfKey(e.key);
        if (action != KeyAction::Back && action != KeyAction::Confirm && action != KeyAction::Start) continue;
        // A space typed into a name is a space; Enter ends the typing first (the UI saw it before this).
        if (typing && e.key != engine::KeyCode::Escape && e.key != engine::KeyCode::Return) continue;
        // One press per frame: a second key in the same frame would find the next screen's button.
        if (Press(action)) return;
    }
}

}  // namespace game
