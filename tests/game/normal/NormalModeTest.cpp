/*
 * Plays normal mode inside the started game, but with a catalogue of three tiny levels and a body
 * that does not move. The fixture puts this test mode into the mode table, starts the game and
 * waits for the menu; Play then enters a level and returns its controller. From there the tests
 * report stars, wins and deaths by calling the controller themselves, and read the outcome from
 * the labels, the open popups, the recorded sounds and the stored stars. The selected level is a
 * static that outlives an attempt, so tests set it before each start they ask for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ModeTable.h"
#include "game/content/normal/NormalMode.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/normal/NormalModeController.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/services/MyAudioManager.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPlayFail.h"
#include "tests/game/data/StorageTestSupport.h"
#include "tests/game/services/AudioTestSupport.h"
#include "tests/support/Fingers.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::AudioKey;
using game::GameMode;
using game::GameModeController;
using game::NavGameMode;
using game::NormalModeController;

constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);

// The block is only a named, tagged point with no collider or picture; the position is local to
// the parent, so a moved level root moves its blocks too.
void AddBlock(GameObject& parent, const char* name, const char* tag, engine::Vector2 at) {
    GameObject& block = parent.engine().CreateObject(name, &parent.transform());
    block.tag = tag;
    block.transform().SetLocalPosition({at.x, at.y, 0.0f});
}

// Level 1: the start block is the second bounce child; a hazard lies lower but does not count.
const engine::Template kLevelOne("LevelOne", [](GameObject& root) {
    AddBlock(root, "High", "bounce", {1.0f, -2.0f});
    AddBlock(root, "Low", "bounce", {-2.0f, -5.0f});
    AddBlock(root, "Spikes", "destroy_block", {0.0f, -7.0f});
});
// Level 2, placed off the origin: two equally low bounce blocks, a lower one nested a level
// deeper (only direct children count) and a lower star.
const engine::Template kLevelTies("LevelTies", [](GameObject& root) {
    // The offset makes local and world positions differ, so a start placed from local coordinates
    // would miss the expected point.
    root.transform().SetLocalPosition({0.5f, 1.0f, 0.0f});
    AddBlock(root, "Left", "bounce", {-1.5f, -4.0f});
    AddBlock(root, "Right", "bounce", {1.5f, -4.0f});
    GameObject& group = root.engine().CreateObject("Group", &root.transform());
    // Its height in the world is 1 - 9 = -8, so a search that went deeper than the direct children
    // would start the body at -7 and not at -2.
    AddBlock(group, "Nested", "bounce", {0.0f, -9.0f});
    AddBlock(root, "Star", "star", {0.0f, -8.0f});
});
// Level 3, the last: no start block at all.
const engine::Template kLevelBare("LevelBare", [](GameObject& root) {
    root.transform().SetLocalPosition({0.25f, 2.0f, 0.0f});
    AddBlock(root, "Star", "star", {0.0f, 1.0f});
});
// A body that stays where it is put (the tests make the reports themselves), authored at a
// depth and tilted, so the start placement shows it keeps the depth and drops the tilt.
const engine::Template kBody("TestBody", [](GameObject& root) {
    // The x and y are there to be overwritten by the start placement; only the depth of -0.5 must
    // survive.
    root.transform().SetLocalPosition({3.0f, 4.0f, -0.5f});
    root.transform().SetLocalRotation(30.0f);
});

// The position in the list gives the level number, counted from 1. It is the same object on every
// call, so tests can compare a level's source template by pointer.
const game::LevelConfig& TestLevels() {
    static const game::LevelConfig levels{{&kLevelOne, &kLevelTies, &kLevelBare}};
    return levels;
}
const engine::Template kTestNormalMode("TestNormalMode",
                                       [](GameObject& root) { game::BuildNormalMode(root, TestLevels(), kBody); });

class NormalMode : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // This must come before StartGame and Play, so that the mode entered is the test's. The
        // assignment replaces the whole table, leaving normal mode as the only entry.
        game::ModeTable() = {{GameMode::Normal, &kTestNormalMode}};
        StartGame({.adsOffline = adsOffline_});
        ASSERT_TRUE(StepUntilScene(kMenu));
        if (!game::MyStorage::Instance) {
            // The store is a long-lived service; make one where the loading scene does not yet.
            GameObject& obj = engine_.CreateObject("TestStore");
            // Play changes the scene and the tests read the store after that, so it has to outlive
            // the menu.
            engine_.MarkPersistent(obj);
            obj.AddComponent<game::MyStorage>();
        }
        ASSERT_NE(game::MyStorage::Instance.Get(), nullptr);
    }
    void TearDown() override {
        // The recording output is a member of this fixture and is destroyed before the engine in
        // the base class, so the engine must let go of it first. Tests that never set an output
        // lose nothing by this.
        engine_.audio().SetOutput(nullptr);
        GameFixture::TearDown();
    }

    /// Enters normal mode on level `lvl` from the menu, as the level list does; null if it did not start.
    NormalModeController* Play(int lvl) {
        // Set before the game starts, because the controller reads the selection when it starts
        // its first level.
        NormalModeController::SelectedLvl = lvl;
        GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
        engine_.Step(2);
        EXPECT_EQ(engine_.ActiveScene(), kGameplay);
        GameModeController* host = GameModeController::Instance.Get();
        // The cast also gives null when the host runs some other mode, so one null check in the
        // test covers both failures.
        return host ? dynamic_cast<NormalModeController*>(host->CurrentModeController()) : nullptr;
    }
    // A reference to the live record: assigning to it changes the memory only and saves nothing.
    // Level n is at index n - 1, and the length tells how many levels are unlocked, so {3, 0}
    // means level 1 with three stars and level 2 open without any.
    static std::vector<int32_t>& Stars() { return game::MyStorage::Instance->NormalLevelData().listLevelStar; }
    // The names come in stacking order, the topmost last. A missing manager is reported as a
    // failure and gives an empty list, so callers check for emptiness before they use back().
    static std::vector<std::string> OpenPopups() {
        if (!game::PopupManager::Instance) {
            ADD_FAILURE() << "no popup manager";
            return {};
        }
        return game::PopupManager::Instance->ActivePopupNames();
    }
    // Sounds are compared by clip name, as the recording output lists them. A missing clip fails
    // the test here, and the empty name returned lets it run on without a null access.
    static std::string ClipName(AudioKey key) {
        const game::MyAudioManager* audio = game::MyAudioManager::Instance.Get();
        const auto clip = audio ? audio->cfgAudio->GetClip(key) : nullptr;
        if (clip == nullptr) {
            ADD_FAILURE() << "no clip for audio key " << static_cast<int>(key);
            return "";
        }
        return clip->name;
    }
    // Null stands for three cases: no manager, no open popup, or a top popup of another type. A
    // popup of type T lying under another one is not found.
    template <class T>
    static T* TopPopup() {
        if (!game::PopupManager::Instance) return nullptr;
        const auto popups = game::PopupManager::Instance->ActivePopups();
        return popups.empty() ? nullptr : dynamic_cast<T*>(popups.back());
    }
    /// A press and lift on the object's centre through the real input path.
    void Tap(GameObject& obj) { test::Tap(engine_, obj); }
    static std::string Label(int lvl) { return "Level: <color=yellow>" + std::to_string(lvl) + "</color>"; }

    // SetUp reads this when it starts the game, so a derived fixture has to change it before it
    // calls this SetUp.
    bool adsOffline_ = true;
    // Connected to the engine only by the test that listens for sounds; the other tests leave it
    // unused.
    audiotest::RecordingAudioOutput output_;

private:
};

// All three levels are started on one controller, one after the other, so the checks also cover
// what a level leaves behind for the next.
TEST_F(NormalMode, EachLevelStartsWithItsLabelItsHintAndTheBodyAboveItsStartBlock) {
    struct Case {
        int lvl;
        Vector3 bodyAt;
        bool hint;
    };
    // Level 2 shows the sum: its root (0.5, 1) and the block Left (-1.5, -4) give (-1, -3), and
    // one unit above that is (-1, -2). Level 3 has only its root (0.25, 2), which gives (0.25, 3).
    // The depth is the body's own.
    const Case cases[] = {
        {1, {-2.0f, -4.0f, -0.5f}, true},   // the lowest bounce child, 1 above it
        {2, {-1.0f, -2.0f, -0.5f}, false},  // of two equally low ones the first in child order, in world units
        {3, {0.25f, 3.0f, -0.5f}, false},   // no start block: above the level's origin
    };
    NormalModeController* started = Play(1);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvl);
        // A Ref turns false once its object is destroyed, where a plain pointer would dangle. It
        // has to be taken before the restart, while the old level is still the current one.
        engine::Ref<GameObject> oldLevel(mode.CurrentLevel());
        NormalModeController::SelectedLvl = c.lvl;
        mode.StartALevel();
        engine_.Tick();
        EXPECT_FALSE(oldLevel) << "the previous level is destroyed";
        EXPECT_EQ(mode.txtLevel->text, Label(c.lvl));
        EXPECT_EQ(mode.objHint->ActiveSelf(), c.hint);
        GameObject* body = mode.CurrentPlayer();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(Vector3::ApproxEqual(body->transform().Position(), c.bodyAt)) << body->transform().Position().y;
        EXPECT_FLOAT_EQ(body->transform().Rotation(), 0.0f);
        EXPECT_EQ(body->ParentObject(), &mode.gameObject());
        ASSERT_NE(mode.CurrentLevel(), nullptr);
        EXPECT_EQ(mode.CurrentLevel()->ParentObject(), &mode.gameObject());
        EXPECT_EQ(mode.gameObject().Children().size(), 3u) << "its overlay, the level and the body; nothing left over";
    }
    // Level 3 was the last started, hence the 3. The label's markup is parsed into two runs, and
    // the colour tags are in neither text.
    const std::vector<engine::TextLine> lines = mode.txtLevel->Runs();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0].text, "Level: ");
    EXPECT_EQ(lines[0][1].text, "3");
    EXPECT_EQ(lines[0][1].color, engine::Color::FromHex(0xFFFF00)) << "the number is drawn in yellow";
}

// The hint of level 1 covers the top of the level, where its win rope is: it fades once the
// player has steered, and is back on a replay.
TEST_F(NormalMode, TheLevelOneHintFadesAtTheFirstSteeringPressAndComesBackOnAReplay) {
    NormalModeController* started = Play(1);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    engine_.Step(30);
    ASSERT_NE(mode.objHint.Get(), nullptr);
    GameObject& hint = *mode.objHint;
    ASSERT_TRUE(hint.ActiveInHierarchy());
    // Ninety frames have now passed without input, which rules out a hint that fades by a timer.
    engine_.Step(60);
    EXPECT_TRUE(hint.ActiveInHierarchy()) << "it waits for the player";
    GameObject* left = engine_.Find("GameplayUI/BtnLeft");
    ASSERT_NE(left, nullptr);
    const auto centre = engine_.ui().ScreenCenterOf(*left);
    ASSERT_TRUE(centre.has_value());
    engine::InputEvent e;
    e.position = *centre;
    e.fingerId = 1;
    e.type = engine::InputEvent::Type::PointerDown;
    // The press goes through the input queue onto the real steering button, since the hint reacts
    // to the player and not to a call on the controller.
    engine_.input().Push(e);
    engine_.Step(5);
    e.type = engine::InputEvent::Type::PointerUp;
    engine_.input().Push(e);
    engine_.Step(60);
    EXPECT_FALSE(hint.ActiveInHierarchy());
    mode.StartALevel();
    engine_.Tick();
    EXPECT_TRUE(hint.ActiveInHierarchy());
    // Being active is not enough: a fade that left the graphics transparent would give an active
    // hint that nobody sees.
    for (const engine::Graphic* g : hint.GetComponentsInChildren<engine::Graphic>(false)) {
        EXPECT_GT(g->color.a, 0.5f) << g->gameObject().name << " is shown whole again";
    }
}

TEST_F(NormalMode, TheHudCountsTheStarsOfTheLevel) {
    NormalModeController* started = Play(2);  // one star
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    engine_.Tick();
    ASSERT_NE(mode.txtStars.Get(), nullptr);
    EXPECT_EQ(mode.txtStars->text, "<color=yellow>0</color>/1");
    EXPECT_TRUE(mode.txtStars->gameObject().ActiveInHierarchy());
    // The text is checked without a tick in between, so the counter has to change within the call
    // itself.
    mode.OnCollectStar();
    EXPECT_EQ(mode.txtStars->text, "<color=yellow>1</color>/1");
    NormalModeController::SelectedLvl = 1;  // no star at all: no counter
    mode.StartALevel();
    EXPECT_FALSE(mode.txtStars->gameObject().ActiveInHierarchy());
    // Coming from a level without stars, the text must be written anew: neither the hidden counter
    // nor the star collected earlier may carry over.
    NormalModeController::SelectedLvl = 2;
    mode.StartALevel();
    EXPECT_EQ(mode.txtStars->text, "<color=yellow>0</color>/1") << "a new attempt counts from none";
}

TEST_F(NormalMode, ALevelNumberOutsideTheCatalogueIsPlayedAsTheNearestLevel) {
    NormalModeController* started = Play(1);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    // The range is 1 to 3, so 0 and -3 become 1, and 4 and 99 become 3.
    for (const auto& [asked, played] : {std::pair{0, 1}, {-3, 1}, {4, 3}, {99, 3}}) {
        NormalModeController::SelectedLvl = asked;
        mode.StartALevel();
        // The static itself is corrected, not only the level on show, so whatever reads the
        // selection afterwards starts from the level really played.
        EXPECT_EQ(NormalModeController::SelectedLvl, played) << asked;
        EXPECT_EQ(mode.txtLevel->text, Label(played));
        ASSERT_NE(mode.CurrentLevel(), nullptr);
        EXPECT_EQ(mode.CurrentLevel()->SourceTemplate(), TestLevels().GetLvlPrefab(played));
    }
}

TEST_F(NormalMode, StarsOfAFailedAttemptAreLostAndTheReplayStartsFromNone) {
    NormalModeController* started = Play(1);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    // Connected only after the level has started, so that sounds made on the way in do not get
    // into the list compared below.
    engine_.audio().SetOutput(&output_);
    mode.OnCollectStar();
    mode.OnCollectStar();
    EXPECT_EQ(mode.CollectedStars(), 2);
    // The clip depends on how many stars the attempt already has, which is why the second star
    // sounds different from the first.
    EXPECT_EQ(output_.OneShots(),
              (std::vector<std::string>{ClipName(AudioKey::COLLECT_STAR_1), ClipName(AudioKey::COLLECT_STAR_2)}));
    mode.OnFail();
    auto* fail = TopPopup<game::PopupPlayFail>();
    ASSERT_NE(fail, nullptr);
    ASSERT_FALSE(OpenPopups().empty());
    EXPECT_EQ(OpenPopups().back(), "PopupPlayFail");
    // A new record already holds level 1 with no stars, so {0} is the untouched state.
    EXPECT_EQ(Stars(), (std::vector<int32_t>{0})) << "a death stores nothing";
    // Taken before the replay, to prove that the tap really replaces the level and does not just
    // reset its count.
    engine::Ref<GameObject> failedLevel(mode.CurrentLevel());
    engine_.Step(20);
    test::Tap(engine_, fail->gameObject(), "Content/BtnReplay");
    engine_.Step(70);  // the closing animation, then the camera glides back behind the cover
    EXPECT_FALSE(failedLevel);
    EXPECT_NE(mode.CurrentLevel(), nullptr);
    EXPECT_EQ(mode.CollectedStars(), 0);
    EXPECT_TRUE(OpenPopups().empty());
    mode.OnCollectStar();  // the first star of the new attempt sounds like a first star again
    ASSERT_FALSE(output_.OneShots().empty()) << "the star makes no sound";
    EXPECT_EQ(output_.OneShots().back(), ClipName(AudioKey::COLLECT_STAR_1));
    EXPECT_EQ(Stars(), (std::vector<int32_t>{0}));
}

// Each case overwrites the record, plays one attempt on the same controller and compares the
// record both in memory and as saved.
TEST_F(NormalMode, AWinKeepsTheBestStarsAndUnlocksTheNextLevel) {
    struct Case {
        int lvl;
        std::vector<int32_t> before;
        int collected;
        std::vector<int32_t> after;
    };
    // The stored count is the larger of the old and the new: {1} with 3 collected becomes 3, and
    // {3} with 1 stays 3. A 0 is appended only if the next level has no entry yet, so {2, 2} keeps
    // its length and its second value.
    const Case cases[] = {
        {1, {1}, 3, {3, 0}},           // more stars raise the count and unlock level 2
        {1, {3}, 1, {3, 0}},           // fewer leave it
        {1, {2, 2}, 1, {2, 2}},        // an unlocked successor keeps its stars
        {2, {3, 1, 3}, 2, {3, 2, 3}},  // in the middle of the catalogue
    };
    NormalModeController* started = Play(1);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collected);
        Stars() = c.before;
        NormalModeController::SelectedLvl = c.lvl;
        mode.StartALevel();
        for (int i = 0; i < c.collected; ++i) mode.OnCollectStar();
        mode.OnSuccess();
        EXPECT_EQ(Stars(), c.after);
        // Read back from the settings text, because a win that changed only the memory would pass
        // the check above.
        game::NormalLevelData saved;
        ASSERT_TRUE(engine::TryFromJsonText(settings_.GetString("KEY_NORMAL_LEVEL_DATA", ""), saved));
        EXPECT_EQ(saved.listLevelStar, c.after) << "the record is saved whole";
        auto* pass = TopPopup<game::PopupPlayPassNormalMode>();
        ASSERT_NE(pass, nullptr);
        EXPECT_TRUE(pass->btnNextLvl->interactable);
        ASSERT_NE(game::PopupManager::Instance.Get(), nullptr);
        // Without closing it, this popup would still be open when the next case asks for the popup
        // of its own win.
        game::PopupManager::Instance->ClosePopup();
    }
}

TEST_F(NormalMode, TheStarsAndTheUnlockOfAWinReachTheDeviceTogether) {
    // Declared before the guard that gives the engine its usual store back, so it is destroyed
    // after the guard has run and the engine never points to a dead store.
    storagetest::CountingSettingsStore device;
    device.inner.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[1]})");
    engine_.SetSettings(&device);
    // The engine must not keep this local store when a check below ends the test early.
    const std::unique_ptr<void, std::function<void(void*)>> restore(this,
                                                                    [this](void*) { engine_.SetSettings(&settings_); });
    NormalModeController* started = Play(1);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    // The store has existed since SetUp, before this device was connected, so the record in memory
    // is set by hand to match the seeded text.
    Stars() = {1};
    mode.OnCollectStar();
    mode.OnCollectStar();
    // The expected list has exactly one entry. Two separate saves would appear as [2] followed by
    // [2,0] and fail, although the final value is the same.
    mode.OnSuccess();
    // Written one after the other, a kill between them would keep the stars but lock the next level.
    EXPECT_EQ(device.CommittedValuesOf("KEY_NORMAL_LEVEL_DATA"),
              std::vector<std::string>{R"({"listLevelStar":[2,0]})"});
}

TEST_F(NormalMode, NextLevelPlaysTheFollowingLevelFromNoStars) {
    NormalModeController* started = Play(1);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    mode.OnCollectStar();
    mode.OnSuccess();
    auto* pass = TopPopup<game::PopupPlayPassNormalMode>();
    ASSERT_NE(pass, nullptr);
    engine_.Step(20);
    // Tapped through the input path, so the button has to be reachable on the screen and wired to
    // its handler, not merely enabled.
    Tap(pass->btnNextLvl->gameObject());
    engine_.Step(70);
    EXPECT_EQ(NormalModeController::SelectedLvl, 2);
    EXPECT_EQ(mode.txtLevel->text, Label(2));
    EXPECT_FALSE(mode.objHint->ActiveSelf());
    EXPECT_EQ(mode.CollectedStars(), 0);
    ASSERT_NE(mode.CurrentLevel(), nullptr);
    // The template shows that the level itself was exchanged; the label alone could change over
    // the old one.
    EXPECT_EQ(mode.CurrentLevel()->SourceTemplate(), &kLevelTies);
    EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(NormalMode, WinningTheLastLevelUnlocksNothingAndItsNextButtonIsInert) {
    NormalModeController* started = Play(3);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    // All three levels are unlocked, the last without stars, so an unlock past the end would show
    // as a fourth entry.
    Stars() = {1, 1, 0};
    mode.OnCollectStar();
    mode.OnCollectStar();
    mode.OnSuccess();
    // Only the third count rises, from 0 to 2, and the length stays at three.
    EXPECT_EQ(Stars(), (std::vector<int32_t>{1, 1, 2}));
    auto* pass = TopPopup<game::PopupPlayPassNormalMode>();
    ASSERT_NE(pass, nullptr);
    engine::Button& next = *pass->btnNextLvl;
    EXPECT_FALSE(next.interactable);
    EXPECT_TRUE(next.gameObject().ActiveSelf()) << "shown greyed, not hidden";
    engine_.Step(20);
    Tap(next.gameObject());
    pass->OnBtnClick_nextLvl();  // nor does a direct call pretend there is a level after the last
    engine_.Step(70);
    // The popup still being open after the wait shows that neither the tap nor the call began a
    // change of level.
    ASSERT_FALSE(OpenPopups().empty());
    EXPECT_EQ(OpenPopups().back(), "PopupPlayPassNormalMode");
    EXPECT_EQ(NormalModeController::SelectedLvl, 3);
}

TEST_F(NormalMode, HomeLeavesForTheMenuOnTheNormalTab) {
    NormalModeController* started = Play(2);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    mode.OnFail();
    auto* fail = TopPopup<game::PopupPlayFail>();
    ASSERT_NE(fail, nullptr);
    engine_.Step(20);
    test::Tap(engine_, fail->gameObject(), "Content/BtnHome");
    EXPECT_TRUE(StepUntilScene(kMenu, 60));
    // The menu picks its tab by this value, and the selected level is kept as well, so leaving
    // forgets neither.
    EXPECT_EQ(GameModeController::CurrentNavMode, NavGameMode::Normal);
    EXPECT_EQ(NormalModeController::SelectedLvl, 2);
}

// The same fixture with advertising online: the flag is changed before the base SetUp starts the
// game with it.
class NormalModeAds : public NormalMode {
protected:
    void SetUp() override {
        adsOffline_ = false;
        NormalMode::SetUp();
    }
};

TEST_F(NormalModeAds, AnInterstitialMayShowOnEnteringAndLeavingButNotOnAReplay) {
    engine_.Step(90);  // the interstitial has loaded meanwhile
    auto* network = engine_.FindComponent<game::LocalAdNetwork>();
    ASSERT_NE(network, nullptr);
    EXPECT_FALSE(network->IsShowingFullScreen());
    NormalModeController* started = Play(1);
    ASSERT_NE(started, nullptr);
    NormalModeController& mode = *started;
    EXPECT_TRUE(network->IsShowingFullScreen());
    // Closed first, so that the check after the replay can only see an advertisement shown later.
    network->CloseFullScreen();
    // The wait matters for the next check: with nothing loaded, a replay would show nothing
    // whatever the rule is.
    engine_.Step(90);  // the next one loads
    // Starts the level again within the running mode, as a replay does, without entering from the
    // menu.
    mode.OnPlay();
    engine_.Step(60);
    EXPECT_FALSE(network->IsShowingFullScreen());
    mode.OnHome();
    ASSERT_TRUE(StepUntilScene(kMenu, 60));
    // This also confirms the check before it: an interstitial was ready, and the replay left it
    // unshown.
    EXPECT_TRUE(network->IsShowingFullScreen());
}

}  // namespace
