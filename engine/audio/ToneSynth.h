#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "engine/audio/IAudioOutput.h"

namespace engine {

/// The shape of one oscillator cycle.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

/// Builds sound clips from simple synthesis, so a game needs no sound files. Every clip is
/// 44100 Hz mono, clamped to [-1, 1], and fades in and out (at least a few milliseconds) so it
/// never clicks. Results are deterministic: noise comes from a fixed-seed local generator.
class ToneSynth {
public:
    /// Sample rate of every clip made here.
    static constexpr int kSampleRate = 44100;
    /// Shortest fade applied at each end, seconds.
    static constexpr float kMinFade = 0.003f;
    /// Longest clip made, seconds (longer requests are cut).
    static constexpr float kMaxSeconds = 60.0f;

    /// A steady tone. Noise uses the frequency as its rate of new random values (low = rumble,
    /// high = hiss). A non-positive frequency gives silence; a bad length gives an empty clip.
    [[nodiscard]] static AudioClip Tone(std::string name, float frequencyHz, float seconds,
                                        Waveform waveform = Waveform::Sine, float volume = 0.5f, float attack = 0.005f,
                                        float release = 0.02f);
    /// A tone gliding from f0 to f1 (evenly in pitch), e.g. a rising "boing".
    [[nodiscard]] static AudioClip Sweep(std::string name, float f0, float f1, float seconds,
                                         Waveform waveform = Waveform::Sine, float volume = 0.5f, float attack = 0.005f,
                                         float release = 0.02f);
    /// Clips played together (summed, then clamped); as long as the longest.
    [[nodiscard]] static AudioClip Mix(std::string name, const std::vector<const AudioClip*>& clips);
    /// Clips played together.
    template <class... Clips>
    requires(std::same_as<Clips, AudioClip>&&...) [[nodiscard]] static AudioClip
        Mix(std::string name, const Clips&... clips) {
        return Mix(std::move(name), std::vector<const AudioClip*>{&clips...});
    }
    /// Clips played one after another.
    [[nodiscard]] static AudioClip Concat(std::string name, const std::vector<const AudioClip*>& clips);
    /// Clips played one after another.
    template <class... Clips>
    requires(std::same_as<Clips, AudioClip>&&...) [[nodiscard]] static AudioClip
        Concat(std::string name, const Clips&... clips) {
        return Concat(std::move(name), std::vector<const AudioClip*>{&clips...});
    }
    /// Notes of equal length one after another; a non-positive frequency is a rest.
    [[nodiscard]] static AudioClip Arpeggio(std::string name, const std::vector<float>& frequencies, float noteSeconds,
                                            Waveform waveform = Waveform::Square, float volume = 0.4f);

private:
    static AudioClip Synthesize(std::string name, float f0, float f1, float seconds, Waveform waveform, float volume,
                                float attack, float release);
};

}  // namespace engine
