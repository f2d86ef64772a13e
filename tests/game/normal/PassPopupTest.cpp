/*
 * Plays the star animation of the popup shown after a passed level, and the flight of reward
 * particles into a progress bar, frame by frame. PassPopup joins an engine, a recording audio
 * output and a popup manager; FlyToBar adds a bar and a particle pool to the same setup. Results
 * are read from positions, shown texts and the order of recorded one-shot sounds, so a test clears
 * the recording before it counts afresh. Times are counted in frames of 1/60 s, which makes 12
 * frames 0.2 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Popups.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/MyPlayer.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/MyTween.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UiKit.h"
#include "game/normal/NormalModeController.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/ui/FlyToProgressBar.h"
#include "game/ui/ObjStarFly.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPlayFail.h"
#include "game/ui/ProgressBar.h"
#include "game/util/ObjectPool.h"
#include "tests/game/services/AudioTestSupport.h"
#include "tests/support/Fingers.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::AudioKey;
using game::ObjStarFly;
using game::PopupPlayPassNormalMode;
using Strings = std::vector<std::string>;

// Compares the straight-line distance, not each axis, and counts a distance equal to the tolerance
// as near.
bool Near(Vector3 a, Vector3 b, float tolerance = 0.01f) {
    return (a - b).Length() <= tolerance;
}

/// A popup canvas with the game's catalogue, and a sound service whose clips are named after their keys.
class PassPopup : public ::testing::Test {
protected:
    PassPopup() {
        engine_.audio().SetOutput(&output_);
        audiotest::MakeAudioManager(engine_, catalogue_);
        GameObject& canvas = game::kit::MakeCanvas(engine_, "PopupCanvas", 100);
        manager_ = &canvas.AddComponent<game::PopupManager>();
        // Set before a test can call ShowPopup, since the manager makes its popups from this
        // catalogue.
        manager_->config = &game::PopupCatalogue();
    }
    // Runs before the members are destroyed, so sounds played while the engine shuts down no
    // longer reach the recorder.
    ~PassPopup() override { engine_.audio().SetOutput(nullptr); }

    /// Shows the popup with this result; null if the manager made none.
    PopupPlayPassNormalMode* Show(int stars, bool hasNext, std::function<void()> next = nullptr) {
        auto* popup = manager_->ShowPopup<PopupPlayPassNormalMode>();
        // The data is set in the same frame as the showing, before the opening animation has
        // advanced. An empty next is allowed, and the last two arguments stay null in these tests.
        if (popup != nullptr) popup->SetData(stars, hasNext, std::move(next), nullptr, nullptr);
        return popup;
    }
    // The false leaves out inactive stars, which wait in the pool. The position in the list is
    // used as the star's slot number, 0 to 2.
    static std::vector<ObjStarFly*> ActiveStars(PopupPlayPassNormalMode& popup) {
        return popup.poolStarFly->gameObject().GetComponentsInChildren<ObjStarFly>(false);
    }
    static Vector3 SlotAt(PopupPlayPassNormalMode& popup, int i) {
        GameObject& slot = popup.starsParent->transform().GetChild(i).gameObject();
        auto* rect = slot.GetComponent<engine::RectTransform>();
        if (rect == nullptr) {
            ADD_FAILURE() << "star slot " << i << " has no rect";
            return {};
        }
        // The position of a rect is only up to date after its layout has run, so it is forced here
        // before the position is read.
        rect->EnsureLayout();
        return slot.transform().Position();
    }
    /// Steps until `count` one-shots have been heard or `maxFrames` pass.
    void StepUntilSounds(size_t count, int maxFrames) {
        // The count is tested before each frame, so nothing is stepped if the sounds were already
        // heard. Running out of frames is no failure in itself; callers check the sounds
        // afterwards.
        for (int i = 0; i < maxFrames && output_.OneShots().size() < count; ++i) engine_.Tick();
    }

    audiotest::RecordingAudioOutput output_;  // outlives the engine
    // Declared before the engine, like the output, so that it is destroyed after it.
    game::ListAudioConfig catalogue_ = audiotest::Catalogue({{AudioKey::COLLECT_STAR_1, "star1"},
                                                             {AudioKey::COLLECT_STAR_2, "star2"},
                                                             {AudioKey::COLLECT_STAR_3, "star3"},
                                                             {AudioKey::STAR_FLY, "fly"}});
    engine::Engine engine_;
    game::PopupManager* manager_ = nullptr;
};

TEST_F(PassPopup, StarsWaitForTheOpeningThenLandInTheirSlotsInOrderWithRisingSounds) {
    PopupPlayPassNormalMode* shown = Show(3, true);
    ASSERT_NE(shown, nullptr);
    PopupPlayPassNormalMode& popup = *shown;
    engine_.Step(12);  // 0.2 s: the card is still opening
    EXPECT_TRUE(ActiveStars(popup).empty());
    engine_.Step(6);  // past the 0.25 s opening
    // At 18 frames, 0.3 s, only the first star has set out; the others follow later.
    ASSERT_EQ(ActiveStars(popup).size(), 1u);
    ObjStarFly& first = *ActiveStars(popup)[0];
    // The root of a star sits on its slot from the start. Only its child objStar travels, so a
    // local position of zero means it has landed.
    EXPECT_TRUE(Near(first.transform().Position(), SlotAt(popup, 0)));
    const Vector3 inFlight = first.objStar->transform().LocalPosition();
    EXPECT_LT(inFlight.x, 0.0f) << "the first star comes from the left";
    EXPECT_LT(inFlight.y, 0.0f) << "and from below";
    EXPECT_FALSE(first.objFxExplode->ActiveSelf()) << "no burst before it lands";

    // The limit of 300 frames, 5 s, only stops a run in which a sound never comes.
    StepUntilSounds(3, 300);
    EXPECT_EQ(output_.OneShots(), (Strings{"star1", "star2", "star3"}));
    // A few frames more let the last star come to rest before its exact scale and rotation are
    // checked.
    engine_.Step(10);
    const std::vector<ObjStarFly*> stars = ActiveStars(popup);
    ASSERT_EQ(stars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Near(stars[i]->transform().Position(), SlotAt(popup, i)));
        const engine::Transform& star = stars[i]->objStar->transform();
        EXPECT_TRUE(Near(star.LocalPosition(), {0.0f, 0.0f, 0.0f}));
        EXPECT_NEAR(star.LocalScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(star.LocalRotation(), 0.0f, 1e-3f);
        EXPECT_TRUE(stars[i]->objFxExplode->ActiveSelf());
    }
}

TEST_F(PassPopup, EachStarSetsOutFromItsOwnSideOfTheSlot) {
    // With no stars earned the popup spawns none itself, so the three below are the only ones in
    // play.
    PopupPlayPassNormalMode* shown = Show(0, true);
    ASSERT_NE(shown, nullptr);
    PopupPlayPassNormalMode& popup = *shown;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* star = popup.poolStarFly->Spawn<ObjStarFly>();
        ASSERT_NE(star, nullptr);
        star->PlayFx(i);
        const engine::Transform& t = star->objStar->transform();
        // The factor i - 1 gives -1, 0 and 1: star 0 starts on the left, star 1 straight below and
        // star 2 on the right. No frame has run since PlayFx, so it must set the starting pose at
        // once.
        EXPECT_TRUE(
            Near(t.LocalPosition(), {star->startPosition.x * static_cast<float>(i - 1), -star->startPosition.y, 0.0f}));
        EXPECT_FLOAT_EQ(t.LocalScale().x, star->startScale);
        EXPECT_FLOAT_EQ(t.LocalRotation(), star->startRotation);
    }
    StepUntilSounds(3, 120);
    // All three set out in the same frame, and their sounds must still come in index order.
    EXPECT_EQ(output_.OneShots(), (Strings{"star1", "star2", "star3"}));
}

TEST_F(PassPopup, NoStarsFlyNothingAndAShowingClearsTheStarsOfTheLastOne) {
    PopupPlayPassNormalMode* shown = Show(3, true);
    ASSERT_NE(shown, nullptr);
    PopupPlayPassNormalMode& popup = *shown;
    StepUntilSounds(3, 300);
    ASSERT_EQ(ActiveStars(popup).size(), 3u);
    manager_->ClosePopup();
    // Forgets the sounds of the first showing, so the empty check at the end speaks for the second
    // one alone.
    output_.calls.clear();
    const PopupPlayPassNormalMode* again = Show(0, true);
    // The manager reuses the closed popup, which is why stars of the last result could still be on
    // it.
    EXPECT_EQ(again, &popup);
    EXPECT_TRUE(ActiveStars(popup).empty()) << "cleared at once";
    // Two seconds are far beyond the 0.25 s opening after which a first star would appear.
    engine_.Step(120);
    EXPECT_TRUE(ActiveStars(popup).empty());
    EXPECT_TRUE(output_.OneShots().empty());
}

TEST_F(PassPopup, WithoutANextLevelTheNextButtonIsGreyedAndDoesNothing) {
    // The greyed case comes first, so the second pass also shows that a later showing brings the
    // button back to normal.
    for (const bool hasNext : {false, true}) {
        SCOPED_TRACE(hasNext);
        int nexts = 0;
        PopupPlayPassNormalMode* shown = Show(1, hasNext, [&] { ++nexts; });
        ASSERT_NE(shown, nullptr);
        PopupPlayPassNormalMode& popup = *shown;
        // Lets the opening animation end before the button is tapped.
        engine_.Step(20);
        engine::Button& btn = *popup.btnNextLvl;
        EXPECT_EQ(btn.interactable, hasNext);
        EXPECT_TRUE(btn.gameObject().ActiveSelf());
        ASSERT_NE(btn.GetComponent<game::EffectButtonClick>(), nullptr);
        EXPECT_EQ(btn.GetComponent<game::EffectButtonClick>()->Interactable(), hasNext);
        const auto greys = btn.gameObject().GetComponentsInChildren<game::UIGrayscale>();
        ASSERT_FALSE(greys.empty());
        // Each grey effect found under the button has to follow, not just the first: 1 is fully
        // grey, 0 is full colour.
        for (const game::UIGrayscale* g : greys) EXPECT_FLOAT_EQ(g->grayscale, hasNext ? 0.0f : 1.0f);
        // The tap goes in as finger input and does not call the callback directly, so it is the
        // button's own state that must block it.
        test::Tap(engine_, btn.gameObject());
        engine_.Step(20);  // past the closing animation
        EXPECT_EQ(nexts, hasNext ? 1 : 0);
        EXPECT_EQ(manager_->ActivePopups().size(), hasNext ? 0u : 1u);
        // The blocked tap left the popup open, so it is closed by hand before the next pass.
        if (!hasNext) manager_->ClosePopup();
    }
}

/// A bar with a slider, a text and an icon on a canvas, and a pool of plain particles at its
/// origin, for the reward flight.
class FlyToBar : public PassPopup {
protected:
    FlyToBar() {
        GameObject& canvas = game::kit::MakeCanvas(engine_, "BarCanvas", 10);
        GameObject& barObj = engine_.CreateObject("Bar", &canvas.transform());  // no rect: free to shake
        barObj.transform().SetLocalPosition({540.0f, 1500.0f, 0.0f});
        bar_ = &barObj.AddComponent<game::ProgressBar>();
        GameObject& track = game::kit::MakeRect(barObj, "Track", {});
        slider_ = &track.AddComponent<engine::Slider>();
        bar_->slider = slider_;
        bar_->txtValue = &game::kit::MakeText(barObj, "Value", {}, "", 40.0f, engine::Color{});
        GameObject& ico = engine_.CreateObject("Ico", &barObj.transform());
        // Set well to the side of the bar, so a particle that aimed at the bar's centre would miss
        // the icon and fail the check.
        ico.transform().SetLocalPosition({-300.0f, 0.0f, 0.0f});
        bar_->objIco = &ico;
        GameObject& poolObj = engine_.CreateObject("ParticlePool", &canvas.transform());
        poolObj.transform().SetLocalPosition({540.0f, 600.0f, 0.0f});
        pool_ = &poolObj.AddComponent<game::ObjectPool>();
        pool_->prefab = &kParticle;
        // Launches are 0.1 s apart, so three particles leave at 0, 0.1 and 0.2 s. The two moves
        // set below add up to 0.3 s per flight.
        cfg_.spawnParticlesRate = 0.1f;
        cfg_.move1Distance = 80.0f;
        cfg_.move1Time = 0.1f;
        cfg_.scale1Begin = 0.2f;
        cfg_.rotation1Begin = 90.0f;
        cfg_.move2Time = 0.2f;
        cfg_.scale2End = 0.5f;
        cfg_.rotation2End = 45.0f;
        shake_ = {0.05f, 12.0f, {engine::Ease::OutQuad, engine::Ease::InOutQuad, engine::Ease::OutQuad}};
    }
    [[nodiscard]] std::string Shown() const { return bar_->txtValue->text; }
    [[nodiscard]] size_t Heard(const std::string& clip) const {
        const Strings all = output_.OneShots();
        return static_cast<size_t>(std::count(all.begin(), all.end(), clip));
    }
    // Counts the active instances; a particle that has arrived is inactive again.
    [[nodiscard]] size_t FlyingParticles() const {
        size_t n = 0;
        for (GameObject* p : pool_->Instances(kParticle)) n += p->ActiveSelf() ? 1 : 0;
        return n;
    }

    // The pool keeps the address of this template and finds its instances by it, so it is a single
    // static object that outlives the tests' pools.
    static inline const engine::Template kParticle{"Particle", [](GameObject&) {}};
    game::ProgressBar* bar_ = nullptr;
    engine::Slider* slider_ = nullptr;
    game::ObjectPool* pool_ = nullptr;
    game::FlyToProgressBarConfig cfg_;
    game::ShakeObjConfig shake_;
};

// A gain is split over as many particles as it has points, up to the maximum. Arrival i of n shows
// oldVal + dtVal * i / n in whole numbers: a gain of 5 over 3 particles reads 5 / 3 = 1, 10 / 3 =
// 3 and then 5. A gain of zero or less launches nothing.
TEST_F(FlyToBar, EachArrivalRaisesTheBarOneShareAndTheLastOneToTheFullGain) {
    struct Case {
        int oldVal, maxVal, dtVal, maxParticles;
        Strings readings;  // the first is shown at the call
    };
    const Case cases[] = {
        {2, 10, 3, 5, {"2/10", "3/10", "4/10", "5/10"}},  // three particles, +1 +2 +3
        {0, 10, 5, 3, {"0/10", "1/10", "3/10", "5/10"}},  // three particles, +1 +3 (10/3) +5
        {4, 10, 0, 5, {"4/10"}},                          // nothing to gain
        {4, 10, -2, 5, {"4/10"}},
        {0, 0, 2, 5, {"0/0", "1/0", "2/0"}},  // an empty maximum: the slider stays empty
    };
    // Read once before the loop, so a small drift left by the shakes of one case would also show
    // in the later ones.
    const float restY = bar_->transform().LocalPosition().y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dtVal);
        output_.calls.clear();
        cfg_.maxNParticles = c.maxParticles;
        game::MyTween::FlyToProgressBar(*bar_, c.oldVal, c.maxVal, c.dtVal, cfg_, shake_, *pool_);
        // Taken before a frame has run, so the old value must be on show as soon as the call
        // returns.
        Strings readings{Shown()};
        for (int i = 0; i < 120; ++i) {
            engine_.Tick();
            // Only changes are recorded. Each share in these cases is at least one point, so an
            // arrival cannot go unseen.
            if (Shown() != readings.back()) readings.push_back(Shown());
        }
        EXPECT_EQ(readings, c.readings);
        // The first reading is the starting text, so the remaining ones equal the arrivals: 0 for
        // the cases without a gain.
        const size_t n = c.readings.size() - 1;
        EXPECT_EQ(Heard("fly"), n) << "one launch sound per particle";
        // The sum leaves open which of the three star sounds an arrival plays.
        EXPECT_EQ(Heard("star1") + Heard("star2") + Heard("star3"), n) << "one star sound per arrival";
        EXPECT_EQ(FlyingParticles(), 0u) << "every particle went back to the pool";
        EXPECT_FLOAT_EQ(bar_->transform().LocalPosition().y, restY) << "the shakes leave the bar where it was";
        // A negative gain counts as zero, so 4 of 10 with -2 stays at 0.4. The test on maxVal
        // avoids a division by zero.
        const float expected = c.maxVal > 0 ? static_cast<float>(c.oldVal + std::max(c.dtVal, 0)) / c.maxVal : 0.0f;
        EXPECT_FLOAT_EQ(slider_->NormalizedValue(), expected);
    }
}

TEST_F(FlyToBar, LaunchesRunInRealTimeAndParticlesAimAtTheIcon) {
    cfg_.maxNParticles = 3;
    // Game time is stopped and real time goes on, which separates the launch timer from the
    // flights.
    engine_.SetTimeScale(0.0f);
    game::MyTween::FlyToProgressBar(*bar_, 0, 3, 3, cfg_, shake_, *pool_);
    engine_.Step(15);  // 0.25 s of real time while the game stands still
    EXPECT_EQ(Heard("fly"), 3u) << "all three launched";
    EXPECT_EQ(FlyingParticles(), 3u);
    EXPECT_EQ(Shown(), "0/3") << "no arrival: the flights themselves run in game time";
    engine_.SetTimeScale(1.0f);
    // One second of game time covers the 0.3 s flights with room to spare.
    engine_.Step(60);
    EXPECT_EQ(Shown(), "3/3");
    // Finished particles are inactive but keep their last pose, so where each flight ended can
    // still be read here.
    for (GameObject* p : pool_->Instances(kParticle)) {
        EXPECT_TRUE(Near(p->transform().Position(), bar_->objIco->transform().Position()));
        EXPECT_NEAR(p->transform().LocalScale().x, cfg_.scale2End, 1e-4f);
        EXPECT_NEAR(p->transform().LocalRotation(), cfg_.rotation2End, 1e-3f);
    }
}

TEST_F(FlyToBar, TheBarShowsBothNumbersAndCannotBeDragged) {
    // Adding the bar changes nothing yet; the slider is locked during the first frame.
    EXPECT_TRUE(slider_->interactable);
    engine_.Tick();
    EXPECT_FALSE(slider_->interactable) << "made read-only before its first frame";
    for (const auto& [val, maxVal, fraction, text] : {std::tuple{5, 10, 0.5f, "5/10"},
                                                      {3, 3, 1.0f, "3/3"},
                                                      {0, 0, 0.0f, "0/0"},
                                                      {2, 0, 0.0f, "2/0"},
                                                      {1, -4, 0.0f, "1/-4"}}) {
        // A maximum of zero or less empties the slider whatever the value is, while the text still
        // shows both numbers as given, as in 1/-4.
        bar_->SetValue(val, maxVal);
        EXPECT_FLOAT_EQ(slider_->NormalizedValue(), fraction) << text;
        EXPECT_EQ(Shown(), text);
    }
}

}  // namespace
