#pragma once

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/AudioKey.h"
#include "game/services/ListAudioConfig.h"

namespace game {

/// The game's sound service: one music track on the music source, overlapping one-shots on the
/// sound source, clips looked up in the audio catalogue. The music and sound switches live only
/// in the settings store and are read anew on every query.
class MyAudioManager : public engine::Component {
public:
    const ListAudioConfig* cfgAudio = nullptr;     ///< the audio catalogue (not owned)
    engine::Ref<engine::AudioSource> sourceMusic;  ///< plays the music track (expected to loop)
    engine::Ref<engine::AudioSource> sourceSound;  ///< plays short sounds, overlapping

    /// The single sound service.
    static inline constinit thread_local engine::Ref<MyAudioManager> Instance;

    /// Whether sounds are switched on (missing key: on; only a stored 1 is on).
    [[nodiscard]] bool IsSoundOn() const;
    /// Stores the sound switch; a sound already playing is not cut.
    void SetIsSoundOn(bool isOn);
    /// Whether music is switched on (missing key: on; only a stored 1 is on).
    [[nodiscard]] bool IsMusicOn() const;
    /// Stores the music switch, then restarts the remembered track (on) or stops the music (off).
    void SetIsMusicOn(bool isOn);
    /// Remembers the track and plays it from its start when music is on; NONE stops the music.
    void PlayMusic(AudioKey key);
    /// Plays a sound once, overlapping others, when sounds are on.
    void PlaySound(AudioKey key);
    /// The music last asked for.
    [[nodiscard]] AudioKey CurrentMusicKey() const { return currentMusicKey; }

private:
    void Awake() override { Instance = this; }
    [[nodiscard]] bool ReadSwitch(std::string_view key) const;
    void WriteSwitch(std::string_view key, bool isOn) const;

    AudioKey currentMusicKey = AudioKey::NONE;

    static constexpr std::string_view KEY_IS_SOUND_ON = "KEY_IS_SOUND_ON";
    static constexpr std::string_view KEY_IS_MUSIC_ON = "KEY_IS_MUSIC_ON";
};

}  // namespace game
