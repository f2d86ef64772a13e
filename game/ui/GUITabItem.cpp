/*
 * Fills one tab button and switches its look. SetData stores the label and the callback, a click
 * passes through OnBtnClicked to that callback with the button itself as argument, and SetIsPress
 * changes state and look without calling back.
 */
#include "game/ui/GUITabItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/look/EffectButtonClick.h"

namespace game {

void GUITabItem::SetData(const std::string& txtStr, std::function<void(GUITabItem&)> onClicked) {
    std::string label;
    label.reserve(txtStr.size());
    // The typed characters A, backslash, n, B become A, line break, B; a backslash at the very end
    // has no partner and stays.
    for (size_t i = 0; i < txtStr.size(); ++i) {
        if (txtStr[i] == '\\' && i + 1 < txtStr.size() && txtStr[i + 1] == 'n') {
            label += '\n';
            ++i;
        } else {
            label += txtStr[i];
        }
    }
    if (engine::Text* txt = txtBtn.Get()) txt->text = std::move(label);
    OnClicked = std::move(onClicked);
}

void GUITabItem::SetIsPress(bool press) {
    isPress = press;
    if (engine::Button* b = btn.Get()) b->interactable = !press;
    if (engine::Image* img = imgBtn.Get()) img->sprite = press ? sprPress : sprNormal;
    if (EffectButtonClick* effect = effectClick.Get()) effect->SetInteractable(!press);
}

void GUITabItem::OnBtnClicked() {
    // A copy: the callback may hand this button new data.
    const auto callback = OnClicked;
    if (callback) callback(*this);
}

}  // namespace game
