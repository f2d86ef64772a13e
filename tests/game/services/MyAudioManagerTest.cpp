/*
 * Checks the audio manager against a recording output and an in-memory settings store, so each
 * test can compare the exact calls that reach the output. The fixture plugs both into an engine
 * before it creates the manager, then the tests flip the two switches, ask for music or sounds by
 * key and read the recorded calls back. Tests that care only about later calls clear the record
 * first. The switches live in the store, so tests also change them behind the manager's back or
 * take the store away.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/data/MemorySettingsStore.h"
#include "game/services/MyAudioManager.h"
#include "tests/game/services/AudioTestSupport.h"

namespace {

using audiotest::RecordingAudioOutput;
using game::AudioKey;
using game::MyAudioManager;
using Call = RecordingAudioOutput::Call;
using Names = std::vector<std::string>;

// The output, store and catalogue are declared before the engine so they outlive it.
struct MyAudioManagerTest : ::testing::Test {
    RecordingAudioOutput output;
    engine::MemorySettingsStore store;
    // PLAYER_JUMP is listed twice on purpose: a lookup has to return "jump", the earlier entry,
    // and never "jump-second-entry".
    game::ListAudioConfig catalogue = audiotest::Catalogue({{AudioKey::BACKGROUND_MUSIC, "music"},
                                                            {AudioKey::BTN_CLICK, "click"},
                                                            {AudioKey::PLAYER_JUMP, "jump"},
                                                            {AudioKey::PLAYER_JUMP, "jump-second-entry"}});
    engine::Engine engine;
    // Initialised last, because Make() uses the output, store, catalogue and engine, and members
    // are built in the order they are declared.
    MyAudioManager& audio = Make();

    // Output and store are attached before the manager exists, so anything it played or stored
    // while being created would already show up in the records.
    MyAudioManager& Make() {
        engine.audio().SetOutput(&output);
        engine.SetSettings(&store);
        return audiotest::MakeAudioManager(engine, catalogue);
    }
    [[nodiscard]] int MusicChannel() const { return audio.sourceMusic->Channel(); }
    [[nodiscard]] int SoundChannel() const { return audio.sourceSound->Channel(); }
};

TEST_F(MyAudioManagerTest, PublishesItselfAndPlaysNothingAtCreation) {
    EXPECT_EQ(MyAudioManager::Instance.Get(), &audio);
    EXPECT_EQ(audio.CurrentMusicKey(), AudioKey::NONE);
    // Two steps give a start that is delayed by a frame the chance to show itself before the
    // record is checked.
    engine.Step(2);
    EXPECT_TRUE(output.calls.empty());
}

TEST_F(MyAudioManagerTest, EmptyStoreReadsBothSwitchesOnAndMusicIsHeard) {
    EXPECT_TRUE(audio.IsSoundOn());
    EXPECT_TRUE(audio.IsMusicOn());
    EXPECT_TRUE(store.Keys().empty());  // reading writes nothing
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    EXPECT_EQ(output.calls, (std::vector<Call>{{"Play", MusicChannel(), "music"}}));
    EXPECT_EQ(audio.CurrentMusicKey(), AudioKey::BACKGROUND_MUSIC);
}

TEST_F(MyAudioManagerTest, OnlyAStoredOneReadsAsOnAndEveryReadGoesToTheStore) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // Only a missing value and 1 read as on; 2 and -1 read as off, so the switch is not a plain
    // "not zero" test. The same manager serves every case while the store changes underneath it,
    // which fails if it keeps a value it read earlier.
    for (const Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        store.Clear();
        if (c.stored) {
            store.SetInt("KEY_IS_SOUND_ON", *c.stored);
            store.SetInt("KEY_IS_MUSIC_ON", *c.stored);
        }
        EXPECT_EQ(audio.IsSoundOn(), c.on);
        EXPECT_EQ(audio.IsMusicOn(), c.on);
    }
}

TEST_F(MyAudioManagerTest, SwitchesAreStoredAsOneOrZero) {
    audio.SetIsSoundOn(false);
    audio.SetIsMusicOn(false);
    EXPECT_TRUE(store.HoldsInt("KEY_IS_SOUND_ON", 0));
    EXPECT_TRUE(store.HoldsInt("KEY_IS_MUSIC_ON", 0));
    audio.SetIsSoundOn(true);
    audio.SetIsMusicOn(true);
    EXPECT_TRUE(store.HoldsInt("KEY_IS_SOUND_ON", 1));
    EXPECT_TRUE(store.HoldsInt("KEY_IS_MUSIC_ON", 1));
    // Each switch was written twice, yet two keys remain: the second write replaces the first, and
    // no other key is added.
    EXPECT_EQ(store.Keys().size(), 2u);
}

TEST_F(MyAudioManagerTest, MusicAskedForWhileOffStartsWhenSwitchedOn) {
    audio.SetIsMusicOn(false);
    // Drops whatever switching off recorded, so the checks below see only what PlayMusic does.
    output.calls.clear();
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    EXPECT_TRUE(output.calls.empty());
    EXPECT_EQ(audio.CurrentMusicKey(), AudioKey::BACKGROUND_MUSIC);

    audio.SetIsMusicOn(true);
    EXPECT_EQ(output.calls, (std::vector<Call>{{"Play", MusicChannel(), "music"}}));
}

TEST_F(MyAudioManagerTest, SwitchingMusicOffStopsItAndOnRestartsTheTrackFromItsStart) {
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    audio.SetIsMusicOn(false);
    audio.SetIsMusicOn(true);
    // The Stop call carries no clip name, and the second Play names the same track on the same
    // channel.
    EXPECT_EQ(output.calls,
              (std::vector<Call>{
                  {"Play", MusicChannel(), "music"}, {"Stop", MusicChannel(), ""}, {"Play", MusicChannel(), "music"}}));
}

TEST_F(MyAudioManagerTest, PlayMusicNoneStopsAndIsRemembered) {
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    audio.PlayMusic(AudioKey::NONE);
    EXPECT_EQ(audio.CurrentMusicKey(), AudioKey::NONE);
    audio.SetIsMusicOn(false);
    output.calls.clear();
    audio.SetIsMusicOn(true);  // plays the remembered NONE: nothing starts
    // Only a Play is ruled out here; a Stop for the remembered NONE would be acceptable.
    for (const Call& c : output.calls) EXPECT_NE(c.kind, "Play");
    EXPECT_FALSE(audio.sourceMusic->IsPlaying());
}

TEST_F(MyAudioManagerTest, SoundsOverlapAndFirstCatalogueEntryWins) {
    audio.PlaySound(AudioKey::PLAYER_JUMP);
    audio.PlaySound(AudioKey::BTN_CLICK);
    EXPECT_EQ(output.calls,
              (std::vector<Call>{{"OneShot", SoundChannel(), "jump"}, {"OneShot", SoundChannel(), "click"}}));
}

TEST_F(MyAudioManagerTest, TheTwoSwitchesAreIndependent) {
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    audio.SetIsSoundOn(false);
    EXPECT_TRUE(audio.sourceMusic->IsPlaying());  // sounds off leaves the music alone
    audio.PlaySound(AudioKey::BTN_CLICK);
    EXPECT_TRUE(output.OneShots().empty());

    audio.SetIsSoundOn(true);
    audio.SetIsMusicOn(false);
    audio.PlaySound(AudioKey::BTN_CLICK);  // music off leaves sounds alone
    EXPECT_EQ(output.OneShots(), Names{"click"});
    EXPECT_FALSE(audio.sourceMusic->IsPlaying());
}

TEST_F(MyAudioManagerTest, KeysWithoutACatalogueEntryPlayNothing) {
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    output.calls.clear();
    audio.PlaySound(AudioKey::STAR_FLY);
    audio.PlayMusic(AudioKey::COLLECT_STAR_2);  // no entry: the current track plays on
    EXPECT_TRUE(output.calls.empty());
    EXPECT_TRUE(audio.sourceMusic->IsPlaying());
    // The key is remembered even though it has no clip, so CurrentMusicKey() can name a track
    // other than the one being heard.
    EXPECT_EQ(audio.CurrentMusicKey(), AudioKey::COLLECT_STAR_2);
    EXPECT_EQ(catalogue.GetClip(AudioKey::STAR_FLY), nullptr);
    ASSERT_NE(catalogue.GetClip(AudioKey::PLAYER_JUMP), nullptr);
    EXPECT_EQ(catalogue.GetClip(AudioKey::PLAYER_JUMP)->name, "jump");
}

TEST_F(MyAudioManagerTest, WithoutASettingsStoreBothSwitchesAreOnAndWritesAreDropped) {
    engine.SetSettings(nullptr);
    audio.SetIsSoundOn(false);
    audio.SetIsMusicOn(false);
    // The writes of false went nowhere, so both reads fall back to on, as they do for an empty
    // store.
    EXPECT_TRUE(audio.IsSoundOn());
    EXPECT_TRUE(audio.IsMusicOn());
    audio.PlaySound(AudioKey::BTN_CLICK);
    EXPECT_EQ(output.OneShots(), Names{"click"});
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(MyAudioManagerTest, MissingSourcesOrCatalogueAreSilentNotFatal) {
    audio.cfgAudio = nullptr;
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    audio.PlaySound(AudioKey::BTN_CLICK);
    audio.cfgAudio = &catalogue;
    engine.Destroy(audio.sourceSound->gameObject());
    engine.Destroy(audio.sourceMusic->gameObject());
    engine.Tick();
    // Clears after the tick, so calls caused by the null catalogue or by destroying the sources do
    // not count against the three requests below.
    output.calls.clear();
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    audio.PlaySound(AudioKey::BTN_CLICK);
    audio.SetIsMusicOn(false);
    EXPECT_TRUE(output.calls.empty());
}

}  // namespace
