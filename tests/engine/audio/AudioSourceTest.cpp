/*
 * Checks how audio sources turn playback requests into calls on an output, how they share out
 * channels, and how long they count as playing. RecordingOutput stands in for a real device and
 * lists each call, so the tests compare order, channel and volume. Whether a source is playing is
 * decided by the engine's clock and not by the output, which is why tests step the engine and why
 * a source works with no output set. The last test asks the AudioSystem for channels directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Engine;

/// Remembers every request in order.
class RecordingOutput final : public engine::IAudioOutput {
public:
    // One request as plain values. The defaulted comparison covers every field, so a whole list
    // can be checked at once, with volumes compared exactly.
    struct Call {
        std::string kind;
        int channel = 0;
        std::string clip;
        bool loop = false;
        float volume = 0.0f;
        bool operator==(const Call&) const = default;
    };

    void Play(int channel, const AudioClip& clip, bool loop, float volume) override {
        calls.push_back({"Play", channel, clip.name, loop, volume});
    }
    void PlayOneShot(int channel, const AudioClip& clip, float volume) override {
        // A one-shot has no loop setting, so false is recorded to give its entries the same shape
        // as the others.
        calls.push_back({"OneShot", channel, clip.name, false, volume});
    }
    void Stop(int channel) override { calls.push_back({"Stop", channel, {}, false, 0.0f}); }

    std::vector<Call> calls;
};

// Makes a clip whose length is samples / rate: 22050 samples at the default rate last 0.5 s. Zero
// samples give an empty clip.
std::shared_ptr<const AudioClip> MakeClip(std::string name, int samples, int rate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<size_t>(samples), 0.1f);
    return clip;
}

// The output is declared before the engine so it outlives the engine's teardown.
struct AudioSourceTest : ::testing::Test {
    RecordingOutput output;
    Engine engine;

    AudioSourceTest() { engine.audio().SetOutput(&output); }

    AudioSource& MakeSource(const std::string& name) { return engine.CreateObject(name).AddComponent<AudioSource>(); }
};

TEST_F(AudioSourceTest, RequestsReachTheOutputInOrderOnTheSourcesChannel) {
    AudioSource& src = MakeSource("music");
    src.clip = MakeClip("theme", 44100);
    src.loop = true;
    src.volume = 0.8f;
    // A clip of its own, different from the source's, so the record shows which of the two a call
    // was given.
    const AudioClip blip = *MakeClip("blip", 100);
    const int ch = src.Channel();
    ASSERT_NE(ch, 0);

    src.Play();
    src.PlayOneShot(blip, 0.5f);
    src.PlayOneShot(blip);  // overlaps: no Stop between the one-shots or before them
    src.Stop();

    using Call = RecordingOutput::Call;
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4, and 0.8 when no scale
    // is given. Halving a float is exact, so the strict comparison holds.
    EXPECT_EQ(output.calls, (std::vector<Call>{{"Play", ch, "theme", true, 0.8f},
                                               {"OneShot", ch, "blip", false, 0.4f},
                                               {"OneShot", ch, "blip", false, 0.8f},
                                               {"Stop", ch, "", false, 0.0f}}));
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMuteSilencesWithoutLosingTheClipsPlace) {
    AudioSource& src = MakeSource("s");
    src.clip = MakeClip("c", 4410);
    src.volume = 3.0f;
    src.Play();
    ASSERT_EQ(output.calls.size(), 1u);
    EXPECT_FLOAT_EQ(output.calls[0].volume, 1.0f);

    src.mute = true;
    // A muted Play is still sent, with volume 0, so the source goes on counting as playing.
    src.Play();
    src.PlayOneShot(*src.clip);  // an inaudible one-shot is not sent at all
    ASSERT_EQ(output.calls.size(), 2u);
    EXPECT_EQ(output.calls[1].kind, "Play");
    EXPECT_FLOAT_EQ(output.calls[1].volume, 0.0f);
    EXPECT_TRUE(src.IsPlaying());
}

TEST_F(AudioSourceTest, ChannelsAreUniqueAndReusedAfterDestroy) {
    AudioSource& a = MakeSource("a");
    AudioSource& b = MakeSource("b");
    EXPECT_NE(a.Channel(), b.Channel());
    // Copied now, because `a` must not be used once its object has been destroyed.
    const int freed = a.Channel();
    engine.Destroy(a.gameObject());
    // The tick lets the destruction take effect before the channels are counted.
    engine.Tick();
    EXPECT_EQ(engine.audio().ChannelsInUse(), 1);
    AudioSource& c = MakeSource("c");
    EXPECT_EQ(c.Channel(), freed);
    EXPECT_NE(c.Channel(), b.Channel());
}

TEST_F(AudioSourceTest, SourceCreatedInactiveTakesItsChannelWhenItAwakes) {
    engine::GameObject& obj = engine.CreateObject("later");
    obj.SetActive(false);
    AudioSource& src = obj.AddComponent<AudioSource>();
    // Channel 0 means that the source holds none.
    EXPECT_EQ(src.Channel(), 0);
    src.clip = MakeClip("c", 100);
    src.Play();  // inactive: ignored
    EXPECT_TRUE(output.calls.empty());
    EXPECT_FALSE(src.IsPlaying());
    obj.SetActive(true);
    EXPECT_NE(src.Channel(), 0);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingStopsAPlayingClip) {
    AudioSource& src = MakeSource("s");
    src.clip = MakeClip("loop", 100);
    src.loop = true;
    src.Play();
    src.gameObject().SetActive(false);
    EXPECT_FALSE(src.IsPlaying());
    ASSERT_EQ(output.calls.size(), 2u);
    EXPECT_EQ(output.calls[1].kind, "Stop");

    // Activating the object again does not resume the clip, so Play is called once more. The
    // record then reads Play, Stop, Play, Stop.
    src.gameObject().SetActive(true);
    src.Play();
    const int ch = src.Channel();
    engine.Destroy(src.gameObject());
    engine.Tick();
    ASSERT_EQ(output.calls.size(), 4u);
    EXPECT_EQ(output.calls[3].kind, "Stop");
    EXPECT_EQ(output.calls[3].channel, ch);
}

TEST_F(AudioSourceTest, PlayWithoutAClipStopsWhatPlayed) {
    AudioSource& src = MakeSource("s");
    src.clip = MakeClip("c", 44100);
    src.Play();
    // A clip without samples is treated like no clip: Play sends a Stop in place of a Play.
    src.clip = MakeClip("empty", 0);
    src.Play();
    EXPECT_FALSE(src.IsPlaying());
    src.clip.reset();
    src.Play();
    // The third call is a Stop as well, sent although nothing was playing any more.
    ASSERT_EQ(output.calls.size(), 3u);
    EXPECT_EQ(output.calls[1].kind, "Stop");
    EXPECT_EQ(output.calls[2].kind, "Stop");
}

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLengthInRealTime) {
    AudioSource& src = MakeSource("s");
    src.clip = MakeClip("half", 22050);  // 0.5 s = 30 ticks
    EXPECT_FALSE(src.IsPlaying());
    src.Play();
    const double started = engine.RealTime();
    engine.SetTimeScale(0.0f);  // a paused game does not hold a sound's clock
    // 29 ticks at 60 a second are about 0.483 s, just short of the end; the next tick reaches 0.5
    // s.
    engine.Step(29);
    EXPECT_TRUE(src.IsPlaying());
    engine.Tick();
    // The small margin allows for rounding in the clock's summed steps.
    EXPECT_GE(engine.RealTime() - started, 0.5 - 1e-6);
    EXPECT_FALSE(src.IsPlaying());

    src.Play();
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingSourceStaysPlayingUntilStopped) {
    AudioSource& src = MakeSource("s");
    // 441 samples last 0.01 s, so the 120 ticks below, 2 s, would be far past the end if the clip
    // did not loop.
    src.clip = MakeClip("short", 441);
    src.loop = true;
    src.Play();
    src.loop = false;  // the output was told to loop, so the flag at Play time counts
    engine.Step(120);
    EXPECT_TRUE(src.IsPlaying());
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST(AudioSourceSilent, EverythingIsSafeWithoutAnOutput) {
    Engine engine;
    AudioSource& src = engine.CreateObject("s").AddComponent<AudioSource>();
    src.clip = MakeClip("c", 4410);
    src.Play();
    src.PlayOneShot(*src.clip);
    EXPECT_TRUE(src.IsPlaying());  // the clock runs even where nothing is heard
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
    // Started again so that the destruction meets a source that is playing, still with no output
    // to tell.
    src.Play();
    engine.Destroy(src.gameObject());
    engine.Tick();
    EXPECT_EQ(engine.audio().ChannelsInUse(), 0);
}

TEST(AudioSystemChannels, SmallestReleasedIdComesBackFirstAndBadReleasesAreIgnored) {
    Engine engine;
    engine::AudioSystem& audio = engine.audio();
    const int a = audio.AcquireChannel();
    const int b = audio.AcquireChannel();
    const int c = audio.AcquireChannel();
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));
    // The larger number is released first. Getting `a` back before `c` then shows that the
    // smallest free number is chosen, not the one released earliest.
    audio.ReleaseChannel(c);
    audio.ReleaseChannel(a);
    audio.ReleaseChannel(a);   // twice
    audio.ReleaseChannel(0);   // never handed out
    audio.ReleaseChannel(99);  // never handed out
    // Three channels were taken and two given back. Had the repeated or unknown releases counted,
    // the result would not be 1.
    EXPECT_EQ(audio.ChannelsInUse(), 1);
    EXPECT_EQ(audio.AcquireChannel(), a);
    EXPECT_EQ(audio.AcquireChannel(), c);
    // Both released numbers are in use again, so the next one is new. A second entry for `a`, left
    // by its double release, would have turned up earlier and given two owners one channel.
    EXPECT_EQ(audio.AcquireChannel(), 4);
}

}  // namespace
