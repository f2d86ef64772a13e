/*
 * Drives on/off switches and a press effect through simulated fingers in a real engine, with
 * recorded sound output and an in-memory settings store in place of the device's. A test spawns a
 * switch from a template and taps it; the button's listener flips the switch, which updates its
 * icon and grey-outs and then tells its callbacks. For the music and sound switches the result is
 * read back from the store and the recorded output. The music and sound switches need a frame to
 * start up before a tap reaches their own callbacks. The press effect tests build on the same
 * fixture, so switches and button share one audio manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/MemorySettingsStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/Materials.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UiKit.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/ToggleMusicButton.h"
#include "game/ui/ToggleSoundButton.h"
#include "tests/game/services/AudioTestSupport.h"
#include "tests/support/Fingers.h"

namespace {

using audiotest::RecordingAudioOutput;
using engine::GameObject;
using engine::Template;
using game::AudioKey;
using game::ToggleButton;
using game::UIGrayscale;
using Call = RecordingAudioOutput::Call;
using Names = std::vector<std::string>;

// Tests compare icons with these two by pointer, so the switches must share the sprites and not
// hold copies. The names also end up in the callback log of the first test.
const std::shared_ptr<const engine::Sprite> kOn = engine::Sprite::FromShape("on", {1, 1}, engine::ShapeKind::Ellipse);
const std::shared_ptr<const engine::Sprite> kOff = engine::Sprite::FromShape("off", {1, 1}, engine::ShapeKind::Rect);

// A switch of type T: a greyed frame on the root and an icon child that greys too. Its button
// flips it on a click, as the game wires its switches.
template <class T>
Template SwitchTemplate(std::string name) {
    return Template(std::move(name), [](GameObject& root) {
        root.AddComponent<engine::Image>();  // the face a finger presses
        root.AddComponent<UIGrayscale>();
        GameObject& icon = root.engine().CreateObject("Icon", &root.transform());
        auto& image = icon.AddComponent<engine::Image>();
        icon.AddComponent<UIGrayscale>();
        auto& toggle = root.AddComponent<T>();
        toggle.imgIco = &image;
        toggle.sprOn = kOn;
        toggle.sprOff = kOff;
        // The listener keeps a Ref and asks it at click time, so a click after the switch has gone
        // finds null and does nothing.
        const engine::Ref<T> ref(&toggle);
        root.AddComponent<engine::Button>().onClick.AddListener([ref] {
            if (T* t = ref.Get()) t->OnBtnClicked();
        });
    });
}

// Member order matters here. The engine is given pointers to the output and the store, and the
// manager is made from the catalogue, so these are declared before the engine and destroyed after
// it. The audio manager and the canvas need a living engine and therefore follow it.
struct ToggleButtonTest : ::testing::Test {
    RecordingAudioOutput output;
    engine::MemorySettingsStore store;
    game::ListAudioConfig catalogue =
        audiotest::Catalogue({{AudioKey::BACKGROUND_MUSIC, "music"}, {AudioKey::BTN_CLICK, "click"}});
    Template plain = SwitchTemplate<ToggleButton>("Plain");
    Template music = SwitchTemplate<game::ToggleMusicButton>("MusicSwitch");
    Template sound = SwitchTemplate<game::ToggleSoundButton>("SoundSwitch");
    engine::Engine engine;
    game::MyAudioManager& audio = Make();
    GameObject& canvas = game::kit::MakeCanvas(engine, "Canvas", 0);
    int spawned = 0;

    // Runs as the initializer of audio, so it may only use members declared above that one; canvas
    // and spawned are not set yet. The output and the store are plugged in before the manager is
    // made, so that its set-up already works with them.
    game::MyAudioManager& Make() {
        game::RegisterMaterials();
        engine.audio().SetOutput(&output);
        engine.SetSettings(&store);
        return audiotest::MakeAudioManager(engine, catalogue);
    }
    /// The switch of a new copy of `tmpl` on the canvas, or null; copies sit side by side along the top.
    template <class T = ToggleButton>
    T* Spawn(const Template& tmpl) {
        GameObject& obj = engine.Instantiate(tmpl, &canvas.transform());
        // The first copy lands at x = -300, the second at -100, the third at 100. The counter
        // moves on only when there is a rect to place.
        if (auto* rect = obj.GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = {-300.0f + 200.0f * static_cast<float>(spawned++), 400.0f};
        }
        return obj.GetComponent<T>();
    }
    /// A finger's tap on a switch.
    void Tap(ToggleButton& t, int finger = 0) { test::Tap(engine, t.gameObject(), finger); }
    // Gives one value per grey-out in the switch's tree, so a switch from the template above
    // yields two: the frame's and the icon's.
    static std::vector<float> Greys(ToggleButton& t) {
        std::vector<float> out;
        for (UIGrayscale* g : t.gameObject().GetComponentsInChildren<UIGrayscale>(true)) out.push_back(g->grayscale);
        return out;
    }
    // Reads through imgIco without a check, so it must not be called once a test has cleared that
    // pointer.
    static const engine::Sprite* Icon(ToggleButton& t) { return t.imgIco->sprite.get(); }
};

// Checks the order of effects inside one assignment, by letting a callback record what the switch
// looks like at the moment it is told.
TEST_F(ToggleButtonTest, AssignmentSetsIconThenGreyOutThenTellsEveryCallbackEachTime) {
    ToggleButton* spawned = Spawn(plain);
    ASSERT_NE(spawned, nullptr);
    ToggleButton& t = *spawned;
    EXPECT_TRUE(t.IsOn());
    std::vector<std::string> log;
    t.actionChangeVal.push_back([&](bool v) {
        // By the time a callback hears the value, the icon and the grey-out already show it.
        ASSERT_FALSE(Greys(t).empty());
        // A failed ASSERT leaves only this lambda, not the test, but it does keep the next line
        // from reading a null icon.
        ASSERT_NE(Icon(t), nullptr);
        log.push_back(std::string(v ? "on" : "off") + ":" + Icon(t)->name + ":" + std::to_string(Greys(t)[0]));
    });
    t.actionChangeVal.push_back([&](bool v) { log.push_back(v ? "second-on" : "second-off"); });

    t.SetIsOn(false);
    EXPECT_EQ(Greys(t), (std::vector<float>{1.0f, 1.0f}));
    t.SetIsOn(false);  // unchanged, still told
    // The switch is off by now, so the tap turns it on and both greys return to 0.
    Tap(t);
    EXPECT_TRUE(t.IsOn());
    EXPECT_EQ(Greys(t), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(Icon(t), kOn.get());
    // Three assignments times two callbacks make six entries, in the order the callbacks were
    // added. std::to_string prints six decimals, hence 1.000000.
    EXPECT_EQ(log, (Names{"off:off:1.000000", "second-off", "off:off:1.000000", "second-off", "on:on:0.000000",
                          "second-on"}));
}

TEST_F(ToggleButtonTest, GreyOutsAreFoundOnFirstUseAndKept) {
    ToggleButton* spawned = Spawn(plain);
    ASSERT_NE(spawned, nullptr);
    ToggleButton& t = *spawned;
    // This call is the first use: it gathers the frame and the icon. The grey-out added below
    // comes too late for the kept list, so it stays at 0 when the switch goes off.
    EXPECT_EQ(t.ListGrayscale().size(), 2u);
    auto& late = engine.CreateObject("Late", &t.transform()).AddComponent<UIGrayscale>();
    t.SetIsOn(false);
    EXPECT_EQ(t.ListGrayscale().size(), 2u);
    EXPECT_EQ(late.grayscale, 0.0f);
}

// Only the pointer to the image is cleared. The icon child is still in the tree, so both grey
// values still follow.
TEST_F(ToggleButtonTest, WithoutAnIconOnlyTheGreyOutFollows) {
    ToggleButton* spawned = Spawn(plain);
    ASSERT_NE(spawned, nullptr);
    ToggleButton& t = *spawned;
    t.imgIco = nullptr;
    t.SetIsOn(false);
    EXPECT_EQ(Greys(t), (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(ToggleButtonTest, FirstShowingFollowsTheStoreWithoutWritingLaterShowingsWriteBack) {
    // 2 reads as off; a write-back would store 0, so the stored 2 shows whether anything was written.
    store.SetInt("KEY_IS_MUSIC_ON", 2);
    store.SetInt("KEY_IS_SOUND_ON", 2);
    game::ToggleMusicButton* musicSwitch = Spawn<game::ToggleMusicButton>(music);
    ASSERT_NE(musicSwitch, nullptr);
    auto& m = *musicSwitch;
    game::ToggleSoundButton* soundSwitch = Spawn<game::ToggleSoundButton>(sound);
    ASSERT_NE(soundSwitch, nullptr);
    auto& s = *soundSwitch;
    // The switches take over the stored value while these frames run, so their state is read only
    // afterwards.
    engine.Step(2);
    EXPECT_FALSE(m.IsOn());
    EXPECT_FALSE(s.IsOn());
    EXPECT_EQ(Icon(m), kOff.get());
    EXPECT_EQ(Greys(s), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_TRUE(store.HoldsInt("KEY_IS_MUSIC_ON", 2));
    EXPECT_TRUE(store.HoldsInt("KEY_IS_SOUND_ON", 2));

    // Hiding and showing again makes a second showing, which saves the switch's own state: the
    // stored 2 becomes 0.
    m.gameObject().SetActive(false);
    s.gameObject().SetActive(false);
    m.gameObject().SetActive(true);
    s.gameObject().SetActive(true);
    EXPECT_TRUE(store.HoldsInt("KEY_IS_MUSIC_ON", 0));
    EXPECT_TRUE(store.HoldsInt("KEY_IS_SOUND_ON", 0));
}

TEST_F(ToggleButtonTest, MusicSwitchClickedOffAndOnAgain) {
    audio.PlayMusic(AudioKey::BACKGROUND_MUSIC);
    game::ToggleMusicButton* musicSwitch = Spawn<game::ToggleMusicButton>(music);
    ASSERT_NE(musicSwitch, nullptr);
    auto& m = *musicSwitch;
    engine.Step(2);
    EXPECT_TRUE(m.IsOn());
    // Drops what starting the music and the switch recorded, so the list compared at the end holds
    // only what the two taps caused.
    output.calls.clear();

    Tap(m);
    EXPECT_EQ(Icon(m), kOff.get());
    EXPECT_EQ(Greys(m), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_TRUE(store.HoldsInt("KEY_IS_MUSIC_ON", 0));
    EXPECT_FALSE(audio.sourceMusic->IsPlaying());

    Tap(m);
    EXPECT_EQ(Icon(m), kOn.get());
    EXPECT_EQ(Greys(m), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(store.HoldsInt("KEY_IS_MUSIC_ON", 1));
    const int channel = audio.sourceMusic->Channel();
    // The first tap stops the music and the second plays the same clip again on the same channel,
    // with nothing in between.
    EXPECT_EQ(output.calls, (std::vector<Call>{{"Stop", channel, ""}, {"Play", channel, "music"}}));
}

// The callback is added before the first frame. Start-up then replaces the list, so the tap
// reaches only the switch's own callback, which stores 0. Callbacks meant to last must be added
// after start-up.
TEST_F(ToggleButtonTest, SwitchStartUpReplacesCallbacksHeldBefore) {
    game::ToggleSoundButton* soundSwitch = Spawn<game::ToggleSoundButton>(sound);
    ASSERT_NE(soundSwitch, nullptr);
    auto& s = *soundSwitch;
    int oldCalls = 0;
    s.actionChangeVal.push_back([&](bool) { ++oldCalls; });
    engine.Tick();
    Tap(s);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_TRUE(store.HoldsInt("KEY_IS_SOUND_ON", 0));
}

// --- press effect ---

// A pressable picture below the switches, with the press effect.
struct EffectButtonClickTest : ToggleButtonTest {
    // Base members are initialized first, so the canvas is ready here. The button sits at y = -400
    // and the switches at 400, which keeps a tap on one off the other.
    game::EffectButtonClick& button =
        game::kit::MakeImage(canvas, "Button", game::kit::Place::At({0.5f, 0.5f}, {0, -400}, {300, 200}), {})
            .gameObject()
            .AddComponent<game::EffectButtonClick>();

    // The first finger going down on the button, then lifting, a frame each.
    void Press() {
        test::Press(engine, button.gameObject());
        engine.Tick();
    }
    void Release() {
        test::Lift(engine, button.gameObject());
        engine.Tick();
    }
    [[nodiscard]] engine::Vector3 Scale() const { return button.transform().LocalScale(); }
};

TEST_F(EffectButtonClickTest, PressShrinksByTheFactorAndReleaseRestoresExactlyWithAClick) {
    const engine::Vector3 start{1.3f, 0.7f, 2.0f};
    button.transform().SetLocalScale(start);
    EXPECT_FLOAT_EQ(button.pressEffectAmount, 0.97f);
    Press();
    EXPECT_EQ(Scale(), start * 0.97f);
    EXPECT_TRUE(output.OneShots().empty());
    Release();
    EXPECT_EQ(Scale(), start);
    EXPECT_EQ(output.OneShots(), Names{"click"});
}

TEST_F(EffectButtonClickTest, NotInteractableNeitherShrinksNorClicks) {
    button.SetInteractable(false);
    EXPECT_FALSE(button.Interactable());
    Press();
    Release();
    EXPECT_EQ(Scale(), engine::Vector3::One());
    EXPECT_TRUE(output.OneShots().empty());
}

// The two rounds switch off one cause each: first the sound setting, then the button's own flag
// with the setting back on. One check at the end covers both, since the recorded sounds add up.
TEST_F(EffectButtonClickTest, ClickIsSilentWhenSwitchedOffOrWhenTheButtonHasNoSound) {
    audio.SetIsSoundOn(false);
    Press();
    Release();
    audio.SetIsSoundOn(true);
    button.playClickSound = false;
    Press();
    Release();
    EXPECT_EQ(Scale(), engine::Vector3::One());
    EXPECT_TRUE(output.OneShots().empty());
}

TEST_F(EffectButtonClickTest, SoundSwitchTurnedOffSilencesTheVeryNextRelease) {
    game::ToggleSoundButton* soundSwitch = Spawn<game::ToggleSoundButton>(sound);
    ASSERT_NE(soundSwitch, nullptr);
    auto& s = *soundSwitch;
    // Without this frame the switch would not have its own callback yet, and the tap would not
    // reach the sound setting.
    engine.Tick();
    Press();
    Tap(s, 1);  // a second finger switches the sound off while the first holds the button
    Release();
    EXPECT_TRUE(output.OneShots().empty());
}

// An ignored press saves no scale, so the release has nothing to restore. The scale of 0.5 would
// expose a release that falls back to 1.
TEST_F(EffectButtonClickTest, ReleaseOfAnIgnoredPressKeepsTheScale) {
    button.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    button.SetInteractable(false);
    Press();
    button.SetInteractable(true);
    Release();
    EXPECT_EQ(Scale(), (engine::Vector3{0.5f, 0.5f, 1.0f}));
}

TEST_F(EffectButtonClickTest, WithoutTheSoundServiceTheReleaseStillRestores) {
    // Destruction takes effect when the frame ends, hence the tick. After it the fixture's audio
    // reference is dead and must not be used.
    engine.Destroy(audio.gameObject());
    engine.Tick();
    Press();
    Release();
    EXPECT_EQ(Scale(), engine::Vector3::One());
}

}  // namespace
