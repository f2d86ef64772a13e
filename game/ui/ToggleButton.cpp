#include "game/ui/ToggleButton.h"

#include "engine/core/GameObject.h"

namespace game {

const std::vector<engine::Ref<UIGrayscale>>& ToggleButton::ListGrayscale() {
    if (!listGrayscaleFound) {
        listGrayscaleFound = true;
        // Hidden parts of the button are included, so they are right when they are shown.
        for (UIGrayscale* g : gameObject().GetComponentsInChildren<UIGrayscale>(true)) listGrayscale.emplace_back(g);
    }
    return listGrayscale;
}

void ToggleButton::SetIsOn(bool value) {
    isOn = value;
    if (engine::Image* icon = imgIco.Get()) icon->sprite = value ? sprOn : sprOff;
    for (const engine::Ref<UIGrayscale>& g : ListGrayscale()) {
        if (UIGrayscale* effect = g.Get()) effect->grayscale = value ? 0.0f : 1.0f;
    }
    // A copy: a callback may replace the list (a derived switch's start-up does).
    const std::vector<std::function<void(bool)>> callbacks = actionChangeVal;
    for (const auto& callback : callbacks) {
        if (callback) callback(value);
    }
}

}  // namespace game
