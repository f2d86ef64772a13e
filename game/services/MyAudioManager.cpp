/*
 * Plays music and one-shot sounds by key, checking the matching stored switch at each request.
 * Both paths look the key up in the catalogue, hand the clip to an audio source, and start nothing
 * when the source, catalogue or clip is missing. Only the music key is remembered, which lets
 * SetIsMusicOn restart the track.
 */
#include "game/services/MyAudioManager.h"

#include "engine/core/Engine.h"
#include "engine/data/SettingsStore.h"

namespace game {

bool MyAudioManager::ReadSwitch(std::string_view key) const {
    // Without a store (some tools and tests) both switches count as on.
    const engine::SettingsStore* store = engine().Settings();
    return store == nullptr || store->GetInt(key, 1) == 1;
}

void MyAudioManager::WriteSwitch(std::string_view key, bool isOn) const {
    // Without a store the value is dropped and the switch still reads as on.
    if (engine::SettingsStore* store = engine().Settings()) store->SetInt(key, isOn ? 1 : 0);
}

bool MyAudioManager::IsSoundOn() const {
    return ReadSwitch(KEY_IS_SOUND_ON);
}

void MyAudioManager::SetIsSoundOn(bool isOn) {
    WriteSwitch(KEY_IS_SOUND_ON, isOn);
}

bool MyAudioManager::IsMusicOn() const {
    return ReadSwitch(KEY_IS_MUSIC_ON);
}

void MyAudioManager::SetIsMusicOn(bool isOn) {
    // Stored first, because PlayMusic reads the switch back from the store.
    WriteSwitch(KEY_IS_MUSIC_ON, isOn);
    if (isOn) {
        PlayMusic(currentMusicKey);
    } else if (engine::AudioSource* music = sourceMusic.Get()) {
        music->Stop();
    }
}

void MyAudioManager::PlayMusic(AudioKey key) {
    // Remembered even while music is off: BACKGROUND_MUSIC requested then stays silent, and a
    // later SetIsMusicOn(true) starts it.
    currentMusicKey = key;
    engine::AudioSource* music = sourceMusic.Get();
    if (key == AudioKey::NONE) {
        if (music != nullptr) music->Stop();
        return;
    }
    if (!IsMusicOn() || music == nullptr || cfgAudio == nullptr) return;
    std::shared_ptr<const engine::AudioClip> clip = cfgAudio->GetClip(key);
    if (!clip) return;  // a key without a catalogue entry plays nothing
    music->clip = std::move(clip);
    music->Play();
}

void MyAudioManager::PlaySound(AudioKey key) {
    if (!IsSoundOn()) return;
    engine::AudioSource* sound = sourceSound.Get();
    if (sound == nullptr || cfgAudio == nullptr) return;
    // A key without a catalogue entry plays nothing.
    if (const std::shared_ptr<const engine::AudioClip> clip = cfgAudio->GetClip(key)) sound->PlayOneShot(*clip);
}

}  // namespace game
