/*
 * Links the switch to the music setting: enabling reads it, assignments write it.
 */
#include "game/ui/ToggleMusicButton.h"

#include "game/services/MyAudioManager.h"

namespace game {

void ToggleMusicButton::Start() {
    ToggleButton::Start();
    actionChangeVal = {[](bool isOn) {
        if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->SetIsMusicOn(isOn);
    }};
}

void ToggleMusicButton::OnEnable() {
    ToggleButton::OnEnable();
    // On a later enabling the callback is set, so the value just read is written back.
    if (const MyAudioManager* audio = MyAudioManager::Instance.Get()) SetIsOn(audio->IsMusicOn());
}

}  // namespace game
