/*
 * Links the switch to the sound setting: enabling reads it, assignments write it.
 */
#include "game/ui/ToggleSoundButton.h"

#include "game/services/MyAudioManager.h"

namespace game {

void ToggleSoundButton::Start() {
    ToggleButton::Start();
    // Assigning the whole list drops callbacks added before start-up; ones added afterwards are
    // kept.
    actionChangeVal = {[](bool isOn) {
        if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->SetIsSoundOn(isOn);
    }};
}

void ToggleSoundButton::OnEnable() {
    ToggleButton::OnEnable();
    if (const MyAudioManager* audio = MyAudioManager::Instance.Get()) SetIsOn(audio->IsSoundOn());
}

}  // namespace game
