#pragma once

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays sounds through the engine's audio output on a channel of its own: one clip at a time
/// with Play (music, loops), any number of overlapping one-shots. It sounds only while active and
/// enabled; disabling or destroying it stops its clip. Without an output it is silent.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;  ///< what Play starts
    bool loop = false;                      ///< whether Play repeats the clip until stopped
    float volume = 1.0f;                    ///< 0..1 (out-of-range values are clamped when played)
    bool mute = false;                      ///< plays silently (volume 0) while set

    /// Starts `clip` from its beginning, replacing what this source played; with no clip (or an
    /// empty one) it just stops. Ignored while inactive or disabled.
    void Play();
    /// Stops the clip started by Play (one-shots play on).
    void Stop();
    /// Plays a clip once at volume * volumeScale, overlapping everything (never cuts a sound).
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    /// Whether the clip started by Play still sounds: until Stop, or until its length in real
    /// time has passed (a looping one plays on).
    [[nodiscard]] bool IsPlaying() const;
    /// This source's channel id (0 until it has awoken).
    [[nodiscard]] int Channel() const { return channel_; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Takes a channel id if this source has none yet (Play may come before Awake).
    void EnsureChannel();
    void ReleaseChannel();
    [[nodiscard]] float EffectiveVolume(float scale) const;

    AudioSystem* system_ = nullptr;  // where the channel id came from, to give it back
    int channel_ = 0;
    bool playing_ = false;
    bool playingLoop_ = false;                      // the loop flag the output was given
    std::shared_ptr<const AudioClip> playingClip_;  // the clip Play started last
    double startedAt_ = 0.0;                        // real time Play started it
};

}  // namespace engine
