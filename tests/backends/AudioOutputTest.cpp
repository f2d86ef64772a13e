/*
 * Checks two audio outputs that take the same calls: the headless one keeps a list of them, the
 * SDL one really mixes. The SDL tests ask about playback right after the call, so their clips are
 * long enough to be still sounding then. One SdlAudioOutput at a time can hold the mixer, so each
 * test makes its own as a local, and its end frees the device for the next test. The cached clip
 * count shows how often a clip was converted or shared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "backends/headless/HeadlessAudioOutput.h"
#include "backends/sdl/SdlAudioOutput.h"

namespace {

using backends::HeadlessAudioOutput;
using backends::SdlAudioOutput;
using Kind = HeadlessAudioOutput::Call::Kind;

// The sample count is seconds times rate, so 0.5 s at 22050 gives 11025 samples. They form a quiet
// square wave of 25 samples up and 25 down.
engine::AudioClip MakeClip(const char* name, float seconds, int sampleRate = 22050) {
    engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = sampleRate;
    clip.samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)), 0.0f);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = (i % 50 < 25) ? 0.1f : -0.1f;
    return clip;
}

TEST(HeadlessAudioOutputTest, RecordsEveryCallInOrder) {
    HeadlessAudioOutput audio;
    const engine::AudioClip music = MakeClip("music", 0.01f);
    const engine::AudioClip jump = MakeClip("jump", 0.01f);
    audio.Play(0, music, true, 0.5f);
    audio.PlayOneShot(2, jump, 1.0f);
    audio.Stop(0);
    ASSERT_EQ(audio.Calls().size(), 3u);
    const auto& calls = audio.Calls();
    EXPECT_EQ(calls[0].kind, Kind::Play);
    EXPECT_EQ(calls[0].channel, 0);
    EXPECT_EQ(calls[0].clip, "music");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);
    EXPECT_EQ(calls[1].kind, Kind::OneShot);
    EXPECT_EQ(calls[1].channel, 2);
    EXPECT_EQ(calls[1].clip, "jump");
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].kind, Kind::Stop);
    EXPECT_EQ(calls[2].channel, 0);
    // A Stop names no clip, so the record's name stays empty.
    EXPECT_TRUE(calls[2].clip.empty());
    audio.Clear();
    EXPECT_TRUE(audio.Calls().empty());
}

// SetUp runs before the test body, so the driver is chosen before an SdlAudioOutput opens the
// device. The last argument of setenv lets it replace a driver already set in the environment.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    // The dummy driver mixes in real time without a sound card, as on build servers.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlAudioOutputTest, ChannelsReplaceTheirClipAndStop) {
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.Available());
    const engine::AudioClip music = MakeClip("music", 0.5f);
    // Its rate differs from that of the music, so at least one of the two must be converted to the
    // mixer's single output rate.
    const engine::AudioClip other = MakeClip("other", 0.5f, 44100);
    audio.Play(0, music, true, 0.8f);
    audio.Play(3, music, true, 0.8f);
    EXPECT_TRUE(audio.IsPlaying(0));
    audio.Play(0, other, false, 0.8f);
    EXPECT_TRUE(audio.IsPlaying(0));
    EXPECT_EQ(audio.OneShotsPlaying(), 0) << "channel clips stay on reserved mixer channels";
    // Three plays leave two entries, because channels 0 and 3 share the converted music.
    EXPECT_EQ(audio.CachedClipCount(), 2u);
    audio.Stop(0);
    EXPECT_FALSE(audio.IsPlaying(0));
    EXPECT_TRUE(audio.IsPlaying(3));
    audio.Stop(12345);  // never played: nothing to stop
    EXPECT_TRUE(audio.IsPlaying(3));
}

TEST_F(SdlAudioOutputTest, OneShotsOverlapAndAreDroppedRatherThanCutting) {
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.Available());
    const engine::AudioClip music = MakeClip("music", 0.5f);
    // Five seconds is far longer than the loop below takes, so no one-shot ends and frees its
    // channel while the others are started.
    const engine::AudioClip longShot = MakeClip("long", 5.0f);
    audio.Play(1, music, true, 1.0f);
    const int freeChannels = SdlAudioOutput::kMixerChannels - SdlAudioOutput::kReservedChannels;
    // Three more than there is room for: the extra ones must be dropped, neither cutting an
    // earlier one-shot nor taking a reserved channel.
    for (int i = 0; i < freeChannels + 3; ++i) audio.PlayOneShot(1, longShot, 0.5f);
    EXPECT_EQ(audio.OneShotsPlaying(), freeChannels);
    // The one-shots were sent to the same channel number as the music, yet they do not replace it.
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_EQ(audio.CachedClipCount(), 2u);
}

TEST_F(SdlAudioOutputTest, UnplayableClipsAreRefusedAndStillEndTheChannelsClip) {
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.Available());
    const engine::AudioClip music = MakeClip("music", 0.5f);
    // A default clip has no samples, while the next one has samples but no rate to play them at.
    engine::AudioClip empty;
    engine::AudioClip noRate = MakeClip("norate", 0.1f);
    noRate.sampleRate = 0;
    engine::AudioClip garbage = MakeClip("garbage", 0.5f);
    garbage.samples[3] = std::numeric_limits<float>::quiet_NaN();
    garbage.samples[4] = 1e30f;
    // Something has to be sounding first, so that the refused clip has a sound to end.
    audio.Play(0, music, true, 1.0f);
    audio.Play(0, empty, true, 1.0f);
    EXPECT_FALSE(audio.IsPlaying(0));
    audio.Play(0, noRate, true, 1.0f);
    EXPECT_FALSE(audio.IsPlaying(0));
    audio.PlayOneShot(0, empty, 1.0f);
    EXPECT_EQ(audio.OneShotsPlaying(), 0);
    // The clip has a NaN and a huge sample, and the volume is NaN too; it still has to play.
    audio.Play(0, garbage, true, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(audio.IsPlaying(0)) << "bad samples are cleaned, not fatal";
}

TEST_F(SdlAudioOutputTest, AClipChangedInPlaceIsConvertedAgain) {
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.Available());
    engine::AudioClip clip = MakeClip("blip", 0.2f);
    audio.Play(0, clip, false, 1.0f);
    audio.Play(0, clip, false, 1.0f);
    EXPECT_EQ(audio.CachedClipCount(), 1u);
    // Same object and name, but half as long: 4410 samples become 2205. A cache that went by the
    // name alone would go on playing the old sound.
    clip.samples.resize(clip.samples.size() / 2);
    audio.Play(0, clip, true, 1.0f);
    // The new conversion takes the place of the old one instead of being added to it.
    EXPECT_EQ(audio.CachedClipCount(), 1u);
    EXPECT_TRUE(audio.IsPlaying(0));
}

TEST_F(SdlAudioOutputTest, ARecipeClipIsMadeOnceAndHeldOnlyAsTheMixersCopy) {
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.Available());
    int made = 0;
    // The recipe counts its runs through a reference to made, which must outlive the clip's use.
    const auto clip = engine::AudioClip::FromRecipe("recipe", 22050, [&made] {
        ++made;
        return MakeClip("recipe", 0.3f);
    });
    audio.Play(0, *clip, true, 1.0f);
    audio.PlayOneShot(1, *clip, 1.0f);
    audio.Play(0, *clip, true, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(0));
    EXPECT_EQ(audio.CachedClipCount(), 1u);
    // Three plays, one of them a one-shot, share one conversion and so one run of the recipe.
    EXPECT_EQ(made, 1);
    // The clip let its float samples go once the mixer had its copy: reading them makes them anew.
    EXPECT_FALSE(clip->Samples().empty());
    EXPECT_EQ(made, 2);
}

TEST_F(SdlAudioOutputTest, ADeviceOpenedInTheBackgroundPlaysTheFirstSoundOnceReady) {
    SdlAudioOutput audio(SdlAudioOutput::Opening::InBackground);
    audio.Stop(0);  // nothing to stop yet, whether or not it is open
    {
        SdlAudioOutput second;  // the mixer is claimed from the start, not once it is open
        EXPECT_FALSE(second.Available());
    }
    const engine::AudioClip music = MakeClip("music", 0.5f);
    audio.Play(0, music, true, 1.0f);
    // The test itself does not wait for the opening, so by now Play or Available has done so.
    EXPECT_TRUE(audio.Available());
    EXPECT_TRUE(audio.IsPlaying(0));
}

// Before the unlock nothing sounds and no device is open; the loop a channel was last told to play (not one
// replaced or stopped since, nor a one-shot) starts at the unlock.
TEST_F(SdlAudioOutputTest, AnOutputOpenedOnUnlockStartsTheLoopsAskedForBefore) {
    SdlAudioOutput audio(SdlAudioOutput::Opening::OnUnlock);
    const engine::AudioClip music = MakeClip("music", 0.5f);
    const engine::AudioClip other = MakeClip("other", 0.5f);
    const engine::AudioClip blip = MakeClip("blip", 0.1f);
    audio.Play(0, other, true, 1.0f);
    audio.Play(0, music, true, 1.0f);  // replaces the channel's loop
    audio.Play(1, music, true, 1.0f);
    audio.Stop(1);
    audio.Play(2, blip, false, 1.0f);  // over long before anyone could hear it
    audio.PlayOneShot(3, blip, 1.0f);
    EXPECT_FALSE(audio.Available());
    // A loop is waiting for this channel, but IsPlaying tells what sounds, not what was asked for.
    EXPECT_FALSE(audio.IsPlaying(0));

    audio.Unlock();
    ASSERT_TRUE(audio.Available());
    EXPECT_TRUE(audio.IsPlaying(0));
    EXPECT_FALSE(audio.IsPlaying(1));
    EXPECT_FALSE(audio.IsPlaying(2));
    EXPECT_EQ(audio.OneShotsPlaying(), 0);
    EXPECT_EQ(audio.CachedClipCount(), 1u) << "only the music was made";
    audio.Unlock();  // once only: the loop plays on
    EXPECT_TRUE(audio.IsPlaying(0));
}

TEST_F(SdlAudioOutputTest, ASecondOutputIsSilentWhileTheFirstHoldsTheDevice) {
    SdlAudioOutput first;
    ASSERT_TRUE(first.Available());
    {
        SdlAudioOutput second;
        EXPECT_FALSE(second.Available());
        // The clip is a temporary that is gone after this statement; a silent output must take the
        // call without harm.
        second.Play(0, MakeClip("x", 0.1f), true, 1.0f);
        EXPECT_FALSE(second.IsPlaying(0));
    }
    const engine::AudioClip music = MakeClip("music", 0.5f);
    // The second output has been destroyed by now, and its end must not have closed the mixer the
    // first one holds.
    first.Play(0, music, true, 1.0f);
    EXPECT_TRUE(first.IsPlaying(0));
}

}  // namespace
