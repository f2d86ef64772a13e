/*
 * Shows and hides the bar for watching a replay and passes its button presses to the two actions
 * given to Show. Those actions are held from Show until Hide, and a press with no action set does
 * nothing beyond updating the speed shown. The scene references are each tested before use, so a
 * missing one is skipped.
 */
#include "game/gameplay/ReplayWatchBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ReplayPlayback.h"

namespace game {

void ReplayWatchBar::Awake() {
    Instance = this;
    if (engine::GameObject* bar = objBar.Get()) bar->SetActive(false);
}

void ReplayWatchBar::Show(const std::string& title, int speed, std::function<void(int)> onSpeed,
                          std::function<void()> onExit) {
    onSpeed_ = std::move(onSpeed);
    onExit_ = std::move(onExit);
    speed_ = speed;
    if (engine::Text* label = txtTitle.Get()) label->text = title;
    if (engine::GameObject* bar = objBar.Get()) bar->SetActive(true);
    if (engine::GameObject* hidden = objHideWhileWatching.Get()) hidden->SetActive(false);
    ShowSpeed();
}

void ReplayWatchBar::Hide() {
    onSpeed_ = nullptr;
    onExit_ = nullptr;
    if (engine::GameObject* bar = objBar.Get()) bar->SetActive(false);
    if (engine::GameObject* hidden = objHideWhileWatching.Get()) hidden->SetActive(true);
}

void ReplayWatchBar::OnBtnClicked_speed(int speed) {
    // Set before the action runs, so an action that asks Speed() already gets the new value.
    speed_ = speed;
    ShowSpeed();
    if (onSpeed_) onSpeed_(speed);
}

void ReplayWatchBar::OnBtnClicked_exit() {
    // A copy: the action hides the bar, which forgets it.
    const std::function<void()> exit = onExit_;
    if (exit) exit();
}

void ReplayWatchBar::ShowSpeed() {
    // The chosen speed shows in full; the others are dimmed, and still take a press.
    constexpr engine::Color kChosen{1.0f, 1.0f, 1.0f, 1.0f};
    constexpr engine::Color kOther{0.62f, 0.62f, 0.7f, 0.75f};
    // Button i stands for kSpeeds[i], so the list must keep that order; the loop ends with the
    // shorter of the two. With speed_ at 2 the second button is bright, and a speed not in kSpeeds
    // leaves them all dimmed.
    for (size_t i = 0; i < btnSpeeds.size() && i < std::size(ReplayPlayback::kSpeeds); ++i) {
        if (engine::Button* btn = btnSpeeds[i].Get()) {
            btn->normalColor = ReplayPlayback::kSpeeds[i] == speed_ ? kChosen : kOther;
            btn->RefreshTint();
        }
    }
}

}  // namespace game
