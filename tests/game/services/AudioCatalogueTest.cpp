/*
 * Checks the generated sound catalogue by measuring its samples, since no one listens during a
 * test. The catalogue is built once for the whole suite and only read by the tests, which fetch
 * clips by key and compare loudness, length and a rough pitch. The pitch figures are meant for
 * comparing sounds with each other, not as true frequencies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/audio/ToneSynth.h"
#include "game/content/base/Audio.h"

namespace {

using engine::AudioClip;
using game::AudioKey;

// Sign changes per second over a span of the clip: a rough pitch for simple tones.
float CrossingRate(const AudioClip& clip, size_t from, size_t to) {
    // A pure tone changes sign twice per cycle, so 440 Hz gives about 880. The span must not be
    // empty, as its length is the divisor; zero samples count as positive.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if ((clip.Samples()[i - 1] < 0.0f) != (clip.Samples()[i] < 0.0f)) ++crossings;
    }
    return static_cast<float>(crossings) * static_cast<float>(clip.sampleRate) / static_cast<float>(to - from);
}

// The largest distance from zero in either direction; an empty clip gives 0.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (const float s : clip.Samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

class AudioCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { catalogue = new game::ListAudioConfig(game::BuildAudioCatalogue()); }
    static void TearDownTestSuite() {
        delete catalogue;
        catalogue = nullptr;
    }
    /// The key's clip; an empty one, and a failure, when the catalogue has none.
    static const AudioClip& Clip(AudioKey key) {
        // Static, so the reference returned for a missing key stays valid after the call and the
        // test can fail without crashing here.
        static const AudioClip kMissing{};
        const auto clip = catalogue->GetClip(key);
        if (clip == nullptr) {
            ADD_FAILURE() << "no clip for audio key " << static_cast<int>(key);
            return kMissing;
        }
        // The reference owns nothing; it relies on the catalogue, which lives until the suite
        // ends, to keep the clip.
        return *clip;
    }

    static inline game::ListAudioConfig* catalogue = nullptr;
};

TEST_F(AudioCatalogueTest, EveryKeyButNoneHasASoftUnclippedClip) {
    EXPECT_EQ(catalogue->GetClip(AudioKey::NONE), nullptr);
    // Walks the enum by number, so the keys must be contiguous, and a key placed after STAR_FLY
    // would go unchecked.
    for (int k = static_cast<int>(AudioKey::BACKGROUND_MUSIC); k <= static_cast<int>(AudioKey::STAR_FLY); ++k) {
        SCOPED_TRACE(k);
        const auto clip = catalogue->GetClip(static_cast<AudioKey>(k));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sampleRate, engine::ToneSynth::kSampleRate);
        ASSERT_FALSE(clip->Samples().empty());
        EXPECT_GT(Peak(*clip), 0.02f);                         // audible
        EXPECT_LT(Peak(*clip), 0.6f);                          // modest, far from clipping
        EXPECT_LT(std::fabs(clip->Samples().front()), 0.01f);  // soft start and end: no click
        EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f);
        if (k != static_cast<int>(AudioKey::BACKGROUND_MUSIC)) {
            EXPECT_LT(clip->Length(), 1.5f);
        }
    }
}

TEST_F(AudioCatalogueTest, MusicIsAQuietLoopOfEightToSixteenSeconds) {
    const AudioClip& music = Clip(AudioKey::BACKGROUND_MUSIC);
    EXPECT_GE(music.Length(), 8.0f);
    EXPECT_LE(music.Length(), 16.0f);
    // The loop seam: the last and first few milliseconds are both near silence.
    const size_t edge = static_cast<size_t>(music.sampleRate) / 200;
    // A 200th of a second is 5 ms, for example 220 samples at 44100 Hz. The check keeps both the
    // forward and the mirrored index inside the clip.
    ASSERT_GT(music.Samples().size(), edge);
    for (size_t i = 0; i < edge; ++i) {
        EXPECT_LT(std::fabs(music.Samples()[i]), 0.1f) << i;
        EXPECT_LT(std::fabs(music.Samples()[music.Samples().size() - 1 - i]), 0.1f) << i;
    }
    // The root mean square measures overall loudness, which a single peak would not show; a steady
    // level of 0.1 gives 0.1. Summing in double keeps small squares from being lost in a long
    // clip.
    double energy = 0.0;
    for (const float s : music.Samples()) energy += static_cast<double>(s) * s;
    const double rms = std::sqrt(energy / static_cast<double>(music.Samples().size()));
    EXPECT_GT(rms, 0.02);
    EXPECT_LT(rms, 0.2);
}

TEST_F(AudioCatalogueTest, PitchesMoveTheWayEachSoundShouldGo) {
    const auto halves = [](const AudioClip& c) {
        const size_t n = c.Samples().size();
        return std::pair{CrossingRate(c, 0, n / 2), CrossingRate(c, n / 2, n)};
    };
    const auto [jumpStart, jumpEnd] = halves(Clip(AudioKey::PLAYER_JUMP));
    // The second half must cross zero at least 30 percent more often, so a jump clearly rises.
    EXPECT_GT(jumpEnd, jumpStart * 1.3f);
    const AudioClip& die = Clip(AudioKey::PLAYER_DIE);
    // The noise crunch sits at the start, so compare the middle with the end.
    const size_t n = die.Samples().size();
    // With 4000 samples this compares 3000 to 4000 against 1000 to 2000: the sound must fall
    // towards its end.
    EXPECT_LT(CrossingRate(die, n * 3 / 4, n), CrossingRate(die, n / 4, n / 2));

    const auto pitch = [](AudioKey key) {
        const AudioClip& c = Clip(key);
        return CrossingRate(c, 0, c.Samples().size() / 2);
    };
    EXPECT_LT(pitch(AudioKey::COLLECT_STAR_1), pitch(AudioKey::COLLECT_STAR_2));
    EXPECT_LT(pitch(AudioKey::COLLECT_STAR_2), pitch(AudioKey::COLLECT_STAR_3));
}

}  // namespace
