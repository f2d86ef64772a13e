/*
 * Fades a hint out once the player first presses left or right, then deactivates its object. Awake
 * stores the alpha of the hint's graphics, OnEnable restores it for a new showing, and Update
 * watches the input until the fade begins.
 */
#include "game/normal/LevelHint.h"

#include "engine/tween/Tweens.h"
#include "game/gameplay/UserInput.h"

namespace game {

void LevelHint::Awake() {
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>(true)) {
        authoredAlpha.emplace_back(g, g->color.a);
    }
}

void LevelHint::OnEnable() {
    fading = false;
    for (const auto& [ref, alpha] : authoredAlpha) {
        if (engine::Graphic* g = ref.Get()) {
            // A fade left over from the last showing would go on lowering the alpha restored
            // below.
            engine::Tweens::KillTweensOf(g->gameObject());
            g->color = g->color.WithAlpha(alpha);
        }
    }
}

void LevelHint::Update() {
    if (fading) return;
    const UserInput* input = UserInput::Instance.Get();
    if (input == nullptr || !(input->GetKey(UserInput::KEY_LEFT) || input->GetKey(UserInput::KEY_RIGHT))) return;
    // The player has found the buttons: the hint has done its work.
    fading = true;
    const engine::Ref<engine::GameObject> self(&gameObject());
    bool first = true;
    for (const auto& [ref, alpha] : authoredAlpha) {
        engine::Graphic* g = ref.Get();
        if (g == nullptr) continue;
        engine::TweenHandle fade = engine::Tweens::Fade(*g, 0.0f, fadeTime).SetEase(engine::Ease::InQuad);
        // The fades share one duration, so a single completion callback, on the first live
        // graphic, is enough to switch the hint off.
        if (first) {
            fade.OnComplete([self] {
                if (engine::GameObject* hint = self.Get()) hint->SetActive(false);
            });
            first = false;
        }
    }
    if (first) gameObject().SetActive(false);  // nothing to fade
}

}  // namespace game
