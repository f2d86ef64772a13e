/*
 * Checks the sample data ToneSynth generates by measuring it rather than comparing it with stored
 * waveforms. The tests build clips through static calls and read loudness from the largest
 * absolute sample, length from the sample count, and pitch from how often the signal changes sign.
 * Expected lengths are derived from the synth's own sample rate, so they follow if that constant
 * changes. Later tests feed generated tones into the mixing and joining calls and compare the
 * result with its inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/audio/ToneSynth.h"

namespace {

using engine::AudioClip;
using engine::ToneSynth;
using engine::Waveform;

constexpr int kRate = ToneSynth::kSampleRate;

// Sign changes in [from, from + count) samples.
int ZeroCrossings(const AudioClip& clip, size_t from, size_t count) {
    // Zero counts as non-negative, so silence yields no crossings and a step from 0 to a positive
    // value is not one either. Starting at from + 1 keeps the earlier sample of each pair inside
    // the range, and a range running past the clip is cut off at its end.
    int n = 0;
    for (size_t i = from + 1; i < from + count && i < clip.samples.size(); ++i) {
        if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) ++n;
    }
    return n;
}

float Peak(const AudioClip& clip) {
    float p = 0.0f;
    for (const float v : clip.samples) p = std::max(p, std::abs(v));
    return p;
}

// A frequency read from the zero crossings of the 20 ms at the start or end.
float FrequencyNear(const AudioClip& clip, bool atEnd) {
    // One fiftieth of a second. A wave crosses zero twice per cycle, so 300 Hz gives 6 cycles and
    // 12 crossings here, and 12 / 2 / 0.02 is 300 again. One crossing more or less moves the
    // reading by 25 Hz.
    const size_t window = kRate / 50;
    // The subtraction is unsigned, so the clip must hold at least one window of samples.
    const size_t from = atEnd ? clip.samples.size() - window : 0;
    return static_cast<float>(ZeroCrossings(clip, from, window)) / 2.0f / 0.02f;
}

TEST(ToneSynth, EveryWaveformHasTheRightLengthStaysInBoundsAndFadesAtBothEnds) {
    for (const Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        SCOPED_TRACE(static_cast<int>(w));
        const AudioClip clip = ToneSynth::Tone("t", 440.0f, 0.25f, w, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(clip.name, "t");
        EXPECT_EQ(clip.sampleRate, kRate);
        ASSERT_EQ(clip.samples.size(), static_cast<size_t>(kRate / 4));
        EXPECT_LE(Peak(clip), 1.0f);
        EXPECT_GT(Peak(clip), 0.5f);  // volume 1 really is loud
        // Even with no fades asked for, both ends ramp from silence: no click.
        EXPECT_LT(std::abs(clip.samples.front()), 0.01f);
        EXPECT_LT(std::abs(clip.samples.back()), 0.01f);
        // Bounds the slope of the opening ramp: sample 10 may reach at most 0.1 and sample 39 at
        // most 0.39, whatever the waveform.
        for (size_t i = 1; i < 40; ++i) EXPECT_LE(std::abs(clip.samples[i]), static_cast<float>(i) / 100.0f);
    }
}

TEST(ToneSynth, VolumeScalesThePeak) {
    // A square wave sits at its full level between flips, so its peak reads the volume directly.
    const AudioClip quiet = ToneSynth::Tone("q", 300.0f, 0.2f, Waveform::Square, 0.25f);
    EXPECT_NEAR(Peak(quiet), 0.25f, 1e-4f);
    // A volume above 1 is limited to 1 instead of scaling the samples out of range.
    const AudioClip loud = ToneSynth::Tone("l", 300.0f, 0.2f, Waveform::Square, 7.0f);
    EXPECT_NEAR(Peak(loud), 1.0f, 1e-4f);
}

TEST(ToneSynth, ToneFrequencyMatchesZeroCrossings) {
    const AudioClip clip = ToneSynth::Tone("a", 500.0f, 0.5f);
    // Half a second at 500 Hz is 250 cycles, or 500 crossings. One crossing is worth 1 Hz over
    // this length, so the tolerance allows about five miscounts.
    EXPECT_NEAR(static_cast<float>(ZeroCrossings(clip, 0, clip.samples.size())) / 2.0f / 0.5f, 500.0f, 5.0f);
}

TEST(ToneSynth, SweepStartsAndEndsNearItsFrequencies) {
    struct Case {
        float f0, f1;
    };
    // One rising and one falling sweep, so swapped end frequencies would show up in either
    // direction.
    for (const Case c : {Case{200.0f, 1200.0f}, Case{1500.0f, 300.0f}}) {
        SCOPED_TRACE(c.f0);
        const AudioClip clip = ToneSynth::Sweep("boing", c.f0, c.f1, 0.6f);
        ASSERT_EQ(clip.samples.size(), static_cast<size_t>(kRate * 6 / 10));
        // The tolerance is relative: at 200 Hz it is 30 Hz, just over the 25 Hz that a single
        // crossing is worth in the short window.
        EXPECT_NEAR(FrequencyNear(clip, false), c.f0, c.f0 * 0.15f);
        EXPECT_NEAR(FrequencyNear(clip, true), c.f1, c.f1 * 0.15f);
        EXPECT_LE(Peak(clip), 1.0f);
    }
}

TEST(ToneSynth, NoiseIsDeterministicAndNotSilent) {
    const AudioClip a = ToneSynth::Tone("n", 8000.0f, 0.1f, Waveform::Noise);
    const AudioClip b = ToneSynth::Tone("n", 8000.0f, 0.1f, Waveform::Noise);
    // Compares sample by sample with no tolerance, so the noise must restart from the same state
    // on each call.
    EXPECT_EQ(a.samples, b.samples);
    // Many sign changes rule out a constant or one-sided signal, which a peak check would let
    // through.
    EXPECT_GT(ZeroCrossings(a, 0, a.samples.size()), 100);
}

TEST(ToneSynth, BadInputGivesEmptyOrSilentClips) {
    // Negative and NaN durations both give a clip without samples.
    EXPECT_TRUE(ToneSynth::Tone("neg", 440.0f, -1.0f).samples.empty());
    EXPECT_TRUE(ToneSynth::Tone("nan", 440.0f, std::nanf("")).samples.empty());
    // A zero frequency keeps the requested length but fills it with exact zeros, which is what
    // lets a rest take up time in an arpeggio.
    const AudioClip silent = ToneSynth::Tone("zero", 0.0f, 0.1f, Waveform::Square);
    EXPECT_EQ(silent.samples.size(), static_cast<size_t>(kRate / 10));
    EXPECT_EQ(Peak(silent), 0.0f);
    // An excessive duration is cut to kMaxSeconds, so the size stays bounded even for a billion
    // seconds.
    EXPECT_EQ(ToneSynth::Tone("long", 440.0f, 1e9f).samples.size(),
              static_cast<size_t>(ToneSynth::kMaxSeconds * kRate));
}

TEST(ToneSynth, MixIsAsLongAsTheLongestAndClamped) {
    const AudioClip a = ToneSynth::Tone("a", 300.0f, 0.1f, Waveform::Square, 1.0f);
    const AudioClip b = ToneSynth::Tone("b", 300.0f, 0.3f, Waveform::Square, 1.0f);
    const AudioClip mix = ToneSynth::Mix("ab", a, b);
    EXPECT_EQ(mix.name, "ab");
    ASSERT_EQ(mix.samples.size(), b.samples.size());
    // Guards the index used below: sample kRate / 5 lies at 0.2 s, after the 0.1 s clip has ended
    // and within the 0.3 s one.
    ASSERT_GT(b.samples.size(), static_cast<size_t>(kRate / 5));
    EXPECT_FLOAT_EQ(Peak(mix), 1.0f);                               // two full-scale squares in phase would reach 2
    EXPECT_FLOAT_EQ(mix.samples[kRate / 5], b.samples[kRate / 5]);  // past the short one only b sounds
}

TEST(ToneSynth, ConcatAppendsInOrderAndConvertsOtherRates) {
    const AudioClip a = ToneSynth::Tone("a", 300.0f, 0.1f);
    AudioClip slow;
    slow.sampleRate = 22050;
    slow.samples.assign(2205, 0.5f);  // 0.1 s
    const AudioClip joined = ToneSynth::Concat("j", a, slow);
    // The 2205 samples at 22050 Hz must become about kRate / 10 at the synth's rate. Two samples
    // of slack cover rounding in the conversion.
    ASSERT_NEAR(static_cast<double>(joined.samples.size()), 2.0 * kRate / 10, 2.0);
    ASSERT_GT(joined.samples.size(), a.samples.size() + 100);
    EXPECT_EQ(std::vector<float>(joined.samples.begin(), joined.samples.begin() + static_cast<long>(a.samples.size())),
              a.samples);
    // A constant input should still read 0.5 after resampling, and looking 100 samples past the
    // joint keeps the check away from the seam.
    EXPECT_FLOAT_EQ(joined.samples[a.samples.size() + 100], 0.5f);
    EXPECT_TRUE(ToneSynth::Concat("none", std::vector<const AudioClip*>{}).samples.empty());
}

TEST(ToneSynth, ArpeggioPlaysEachNoteInTurnWithRests) {
    const float note = 0.1f;
    // The middle frequency of 0 stands for a rest, and each entry takes the same note length.
    const AudioClip arp = ToneSynth::Arpeggio("arp", {400.0f, 0.0f, 800.0f}, note, Waveform::Sine, 0.5f);
    const size_t per = static_cast<size_t>(kRate / 10);
    ASSERT_EQ(arp.samples.size(), 3 * per);
    // Over 0.1 s one crossing is worth 5 Hz, so 30 Hz of slack allows six; 400 Hz should give
    // about 80 crossings.
    EXPECT_NEAR(static_cast<float>(ZeroCrossings(arp, 0, per)) / 2.0f / note, 400.0f, 30.0f);
    EXPECT_EQ(ZeroCrossings(arp, per, per), 0);  // the rest
    EXPECT_NEAR(static_cast<float>(ZeroCrossings(arp, 2 * per, per)) / 2.0f / note, 800.0f, 30.0f);
    EXPECT_LT(std::abs(arp.samples[per - 1]), 0.01f);  // each note fades out before the next
    EXPECT_LE(Peak(arp), 0.5f + 1e-4f);
}

}  // namespace
