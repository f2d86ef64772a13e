/*
 * Computes clips sample by sample and joins finished ones. Tone and Sweep share Synthesize, which
 * advances a phase by the frequency, reads a wave value from it and scales that by volume and a
 * fade envelope. Arpeggio strings together notes from Tone, while Mix and Concat bring their
 * inputs to 44100 Hz before adding or appending them. Lengths, frequencies and volumes are cleaned
 * up first, so a NaN or negative one ends in an empty or silent clip. Nothing is remembered
 * between calls.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/data/Random.h"

namespace engine {

namespace {

constexpr uint64_t kNoiseSeed = 0x5eed'b0b0'1234'abcdull;
constexpr double kTwoPi = 6.283185307179586;

// A value that is finite and at least 0, else 0.
float NonNegative(float v) {
    // Infinity becomes 0 too, so an infinite length gives an empty clip, not one of maximum
    // length.
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

float Clamp1(float v) {
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

size_t SampleCount(float seconds) {
    // NaN has to go before the cap: std::min(NaN, 60) returns NaN, which has no meaningful rounded
    // sample count.
    const float s = std::min(NonNegative(seconds), ToneSynth::kMaxSeconds);
    return static_cast<size_t>(std::lround(static_cast<double>(s) * ToneSynth::kSampleRate));
}

// One cycle's value at phase in [0, 1); each shape starts at 0 going up, so notes begin softly.
float Oscillator(Waveform w, double phase) {
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle: {
            // phase is in [0, 1), so this is fmod(phase + 0.25, 1.0) (the subtraction is exact).
            double p = phase + 0.25;
            if (p >= 1.0) p -= 1.0;
            return static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5));
        }
        case Waveform::Saw: {
            // Shifted half a cycle: phase 0 gives 0, the value climbs towards 1 just before phase
            // 0.5, then drops to -1.
            double p = phase + 0.5;
            if (p >= 1.0) p -= 1.0;
            return static_cast<float>(2.0 * p - 1.0);
        }
        // Noise has no shape to compute from the phase; Synthesize supplies its held random value
        // instead.
        case Waveform::Noise:
            break;
    }
    return 0.0f;
}

// Reads a clip at 44100 Hz whatever its own rate (linear interpolation), so mixes line up; a
// clip at that rate already is read in place.
const std::vector<float>& AtSynthRate(const AudioClip& clip, std::vector<float>& out) {
    // The result refers either to the clip's own samples or to out, so it must be used up before
    // out is passed in again.
    if (clip.sampleRate == ToneSynth::kSampleRate) return clip.Samples();
    out.clear();
    const std::vector<float>& samples = clip.Samples();
    if (clip.sampleRate <= 0 || samples.empty()) return out;
    const double step = static_cast<double>(clip.sampleRate) / ToneSynth::kSampleRate;
    // Rounding down keeps every read position inside the clip. 100 samples at 22050 Hz give step
    // 0.5 and n = 200; the last position is 99.5, where b is held at 99.
    const auto n = static_cast<size_t>(static_cast<double>(samples.size()) / step);
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double pos = static_cast<double>(i) * step;
        const auto a = static_cast<size_t>(pos);
        const size_t b = std::min(a + 1, samples.size() - 1);
        const auto t = static_cast<float>(pos - static_cast<double>(a));
        out[i] = samples[a] + (samples[b] - samples[a]) * t;
    }
    return out;
}

AudioClip MakeClip(std::string name) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = ToneSynth::kSampleRate;
    return clip;
}

}  // namespace

AudioClip ToneSynth::Tone(std::string name, float frequencyHz, float seconds, Waveform waveform, float volume,
                          float attack, float release) {
    return Synthesize(std::move(name), frequencyHz, frequencyHz, seconds, waveform, volume, attack, release);
}

AudioClip ToneSynth::Sweep(std::string name, float f0, float f1, float seconds, Waveform waveform, float volume,
                           float attack, float release) {
    return Synthesize(std::move(name), f0, f1, seconds, waveform, volume, attack, release);
}

AudioClip ToneSynth::Synthesize(std::string name, float f0, float f1, float seconds, Waveform waveform, float volume,
                                float attack, float release) {
    AudioClip clip = MakeClip(std::move(name));
    const size_t n = SampleCount(seconds);
    clip.samples.assign(n, 0.0f);
    const float nyquist = 0.5f * kSampleRate;
    const float from = std::min(NonNegative(f0), nyquist);
    const float to = std::min(NonNegative(f1), nyquist);
    const float gain = std::min(NonNegative(volume), 1.0f);
    // The samples are already zero, so this returns silence of the requested length. It also keeps
    // a zero frequency away from the division and pow below.
    if (n == 0 || from <= 0.0f || to <= 0.0f || gain <= 0.0f) return clip;

    // Fades of at least kMinFade, shrunk together when they would not fit the clip.
    const double length = static_cast<double>(n) / kSampleRate;
    double fadeIn = std::max(NonNegative(attack), kMinFade);
    double fadeOut = std::max(NonNegative(release), kMinFade);
    // A 0.01 s clip with fades of 0.005 and 0.02 gets k = 0.4, so they become 0.002 and 0.008 and
    // meet exactly.
    if (fadeIn + fadeOut > length) {
        const double k = length / (fadeIn + fadeOut);
        fadeIn *= k;
        fadeOut *= k;
    }

    Random noise(kNoiseSeed);
    // One random value is held until the phase wraps: at 441 Hz a new one is drawn about every 100
    // samples.
    float held = noise.Range(-1.0f, 1.0f);
    const double ratio = static_cast<double>(to) / from;
    const bool steady = ratio == 1.0;  // pow(1, u) is 1: a steady tone needs no pow per sample
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // u reaches 1 on the last sample, so a sweep ends on its target; a one-sample clip would
        // divide by zero. From 200 to 800 Hz the ratio is 4, and halfway the frequency is 400.
        const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        // Even in pitch: the frequency moves by a constant ratio per second.
        const double freq = steady ? static_cast<double>(from) : from * std::pow(ratio, u);
        float value = 0.0f;
        if (waveform == Waveform::Noise) {
            value = held;
        } else {
            value = Oscillator(waveform, phase);
        }
        // Adding up small phase steps keeps the wave continuous while the frequency changes;
        // multiplying the current frequency by the time would make it jump.
        phase += freq / kSampleRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (waveform == Waveform::Noise) held = noise.Range(-1.0f, 1.0f);
        }
        double envelope = 1.0;
        if (t < fadeIn) envelope = t / fadeIn;
        // Measured to the end of the clip, so the last sample is still one sample period away from
        // zero, while the first is exactly zero.
        const double left = length - t;
        if (left < fadeOut) envelope = std::min(envelope, left / fadeOut);
        clip.samples[i] = Clamp1(static_cast<float>(value * gain * envelope));
    }
    return clip;
}

AudioClip ToneSynth::Mix(std::string name, const std::vector<const AudioClip*>& clips) {
    AudioClip out = MakeClip(std::move(name));
    std::vector<float> resampled;
    for (const AudioClip* c : clips) {
        if (c == nullptr) continue;
        const std::vector<float>& s = AtSynthRate(*c, resampled);
        if (s.size() > out.samples.size()) out.samples.resize(s.size(), 0.0f);
        for (size_t i = 0; i < s.size(); ++i) out.samples[i] += s[i];
    }
    // Clamped only after everything is summed: 0.8 + 0.8 - 0.9 gives 0.7, where clamping after
    // each clip would give 0.1.
    for (float& v : out.samples) v = Clamp1(v);
    return out;
}

AudioClip ToneSynth::Concat(std::string name, const std::vector<const AudioClip*>& clips) {
    AudioClip out = MakeClip(std::move(name));
    size_t total = 0;
    // Only a reservation: the counts are at each clip's own rate, so resampling can make the real
    // total differ.
    for (const AudioClip* c : clips) total += c != nullptr ? c->SampleCount() : 0;
    out.samples.reserve(total);
    std::vector<float> resampled;
    for (const AudioClip* c : clips) {
        if (c == nullptr) continue;
        const std::vector<float>& s = AtSynthRate(*c, resampled);
        out.samples.insert(out.samples.end(), s.begin(), s.end());
    }
    for (float& v : out.samples) v = Clamp1(v);
    return out;
}

AudioClip ToneSynth::Arpeggio(std::string name, const std::vector<float>& frequencies, float noteSeconds,
                              Waveform waveform, float volume) {
    AudioClip out = MakeClip(std::move(name));
    const size_t perNote = SampleCount(noteSeconds);
    const size_t maxTotal = SampleCount(kMaxSeconds);
    for (const float f : frequencies) {
        // Only whole notes are kept: with 7 s notes the eighth ends at 56 s and the ninth is
        // dropped because it would end at 63 s.
        if (out.samples.size() + perNote > maxTotal) break;
        // Short, separate fades per note so each one is heard as its own attack.
        const AudioClip note = Tone({}, f, noteSeconds, waveform, volume, 0.004f, noteSeconds * 0.3f);
        out.samples.insert(out.samples.end(), note.samples.begin(), note.samples.end());
    }
    return out;
}

}  // namespace engine
