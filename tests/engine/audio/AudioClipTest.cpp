/*
 * Checks that a clip built from a recipe makes its samples only when they are read, keeps them
 * until they are released, and can be timed and played without them. The helper's recipe raises a
 * counter owned by the test, and that counter is what shows when the work was done.
 */
#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/HeadlessAudioOutput.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace {

using engine::AudioClip;

/// A recipe clip of `count` samples that counts how often it was made.
std::shared_ptr<const AudioClip> CountedRecipe(int& made, size_t count) {
    // The recipe holds `made` by reference, so the counter has to outlive any read of the clip's
    // samples.
    return AudioClip::FromRecipe("counted", 44100, [&made, count] {
        ++made;
        AudioClip c;
        c.samples.assign(count, 0.25f);
        return c;
    });
}

TEST(AudioClipRecipe, IsMadeOnlyWhenItsSamplesAreReadAndAgainOnlyAfterARelease) {
    int made = 0;
    const auto clip = CountedRecipe(made, 4410);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(clip->HasRecipe());
    EXPECT_FALSE(clip->IsEmpty());  // not known to be silent before it is made
    EXPECT_EQ(clip->Samples().size(), 4410u);
    EXPECT_FLOAT_EQ(clip->Samples()[7], 0.25f);
    EXPECT_EQ(made, 1);
    clip->ReleaseSamples();
    // 4410 samples at 44100 a second last 0.1 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);  // the length stays known without making it again
    EXPECT_EQ(made, 1);
    EXPECT_EQ(clip->Samples().size(), 4410u);
    EXPECT_EQ(made, 2);
}

TEST(AudioClipRecipe, ARecipeThatMakesNothingIsEmptyOnceMade) {
    int made = 0;
    const auto clip = CountedRecipe(made, 0);
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_TRUE(clip->IsEmpty());
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_EQ(made, 1);  // known empty: not made again on every read
}

TEST(AudioClipRecipe, PlayingOnARecordingOutputNeverMakesIt) {
    backends::HeadlessAudioOutput output;
    int made = 0;
    {
        engine::Engine engine;
        engine.audio().SetOutput(&output);
        auto& source = engine.CreateObject("music").AddComponent<engine::AudioSource>();
        source.clip = CountedRecipe(made, 44100);
        source.loop = true;
        source.Play();
        source.PlayOneShot(*source.clip);
        engine.Step(10);
        EXPECT_TRUE(source.IsPlaying());
        // Detached before the engine is torn down, so that stopping the looping source then cannot
        // add a call to the two counted below.
        engine.audio().SetOutput(nullptr);
    }
    EXPECT_EQ(made, 0);
    ASSERT_EQ(output.Calls().size(), 2u);
    EXPECT_EQ(output.Calls()[0].clip, "counted");
}

TEST(AudioClipRecipe, ANonLoopingPlayEndsAfterTheClipsLength) {
    backends::HeadlessAudioOutput output;
    int made = 0;
    engine::Engine engine;
    engine.audio().SetOutput(&output);
    auto& source = engine.CreateObject("sound").AddComponent<engine::AudioSource>();
    source.clip = CountedRecipe(made, 4410);  // 0.1 s
    source.Play();
    // At 60 ticks a second 3 ticks are 0.05 s, within the clip's 0.1 s; the 5 ticks that follow
    // bring the total to about 0.133 s, past its end.
    engine.Step(3);
    EXPECT_TRUE(source.IsPlaying());
    engine.Step(5);
    EXPECT_FALSE(source.IsPlaying());
    engine.audio().SetOutput(nullptr);
}

}  // namespace
