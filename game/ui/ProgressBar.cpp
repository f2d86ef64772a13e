/*
 * Shows a count as a slider fraction and a text; a missing slider or text is skipped without
 * affecting the other.
 */
#include "game/ui/ProgressBar.h"

#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void ProgressBar::Start() {
    if (engine::Slider* s = slider.Get()) s->interactable = false;
}

void ProgressBar::SetValue(int val, int maxVal) {
    if (engine::Slider* s = slider.Get()) {
        // Without the casts, 3 of 4 would divide as integers and give 0, not 0.75.
        const float fraction = maxVal > 0 ? static_cast<float>(val) / static_cast<float>(maxVal) : 0.0f;
        s->SetNormalizedValue(fraction);
    }
    if (engine::Text* t = txtValue.Get()) t->text = std::to_string(val) + "/" + std::to_string(maxVal);
}

}  // namespace game
