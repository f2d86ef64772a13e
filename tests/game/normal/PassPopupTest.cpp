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
        manager_->config = &game::PopupCatalogue();
    }
    ~PassPopup() override { engine_.audio().SetOutput(nullptr); }

    /// Shows the popup with this result; null if the manager made none.
    PopupPlayPassNormalMode* Show(int stars, bool hasNext, std::function<void()> next = nullptr) {
        auto* popup = manager_->ShowPopup<PopupPlayPassNormalMode>();
        if (popup != nullptr) popup->SetData(stars, hasNext, std::move(next), nullptr, nullptr);
        return popup;
    }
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
        rect->EnsureLayout();
        return slot.transform().Position();
    }
    /// Steps until `count` one-shots have been heard or `maxFrames` pass.
    void StepUntilSounds(size_t count, int maxFrames) {
        for (int i = 0; i < maxFrames && output_.OneShots().size() < count; ++i) engine_.Tick();
    }

    audiotest::RecordingAudioOutput output_;  // outlives the engine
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
    ASSERT_EQ(ActiveStars(popup).size(), 1u);
    ObjStarFly& first = *ActiveStars(popup)[0];
    EXPECT_TRUE(Near(first.transform().Position(), SlotAt(popup, 0)));
    const Vector3 inFlight = first.objStar->transform().LocalPosition();
    EXPECT_LT(inFlight.x, 0.0f) << "the first star comes from the left";
    EXPECT_LT(inFlight.y, 0.0f) << "and from below";
    EXPECT_FALSE(first.objFxExplode->ActiveSelf()) << "no burst before it lands";

    StepUntilSounds(3, 300);
    EXPECT_EQ(output_.OneShots(), (Strings{"star1", "star2", "star3"}));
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
    PopupPlayPassNormalMode* shown = Show(0, true);
    ASSERT_NE(shown, nullptr);
    PopupPlayPassNormalMode& popup = *shown;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* star = popup.poolStarFly->Spawn<ObjStarFly>();
        ASSERT_NE(star, nullptr);
        star->PlayFx(i);
        const engine::Transform& t = star->objStar->transform();
        EXPECT_TRUE(
            Near(t.LocalPosition(), {star->startPosition.x * static_cast<float>(i - 1), -star->startPosition.y, 0.0f}));
        EXPECT_FLOAT_EQ(t.LocalScale().x, star->startScale);
        EXPECT_FLOAT_EQ(t.LocalRotation(), star->startRotation);
    }
    StepUntilSounds(3, 120);
    EXPECT_EQ(output_.OneShots(), (Strings{"star1", "star2", "star3"}));
}

TEST_F(PassPopup, NoStarsFlyNothingAndAShowingClearsTheStarsOfTheLastOne) {
    PopupPlayPassNormalMode* shown = Show(3, true);
    ASSERT_NE(shown, nullptr);
    PopupPlayPassNormalMode& popup = *shown;
    StepUntilSounds(3, 300);
    ASSERT_EQ(ActiveStars(popup).size(), 3u);
    manager_->ClosePopup();
    output_.calls.clear();
    const PopupPlayPassNormalMode* again = Show(0, true);
    EXPECT_EQ(again, &popup);
    EXPECT_TRUE(ActiveStars(popup).empty()) << "cleared at once";
    engine_.Step(120);
    EXPECT_TRUE(ActiveStars(popup).empty());
    EXPECT_TRUE(output_.OneShots().empty());
}

TEST_F(PassPopup, WithoutANextLevelTheNextButtonIsGreyedAndDoesNothing) {
    for (const bool hasNext : {false, true}) {
        SCOPED_TRACE(hasNext);
        int nexts = 0;
        PopupPlayPassNormalMode* shown = Show(1, hasNext, [&] { ++nexts; });
        ASSERT_NE(shown, nullptr);
        PopupPlayPassNormalMode& popup = *shown;
        engine_.Step(20);
        engine::Button& btn = *popup.btnNextLvl;
        EXPECT_EQ(btn.interactable, hasNext);
        EXPECT_TRUE(btn.gameObject().ActiveSelf());
        ASSERT_NE(btn.GetComponent<game::EffectButtonClick>(), nullptr);
        EXPECT_EQ(btn.GetComponent<game::EffectButtonClick>()->Interactable(), hasNext);
        const auto greys = btn.gameObject().GetComponentsInChildren<game::UIGrayscale>();
        ASSERT_FALSE(greys.empty());
        for (const game::UIGrayscale* g : greys) EXPECT_FLOAT_EQ(g->grayscale, hasNext ? 0.0f : 1.0f);
        test::Tap(engine_, btn.gameObject());
        engine_.Step(20);  // past the closing animation
        EXPECT_EQ(nexts, hasNext ? 1 : 0);
        EXPECT_EQ(manager_->ActivePopups().size(), hasNext ? 0u : 1u);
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
        ico.transform().SetLocalPosition({-300.0f, 0.0f, 0.0f});
        bar_->objIco = &ico;
        GameObject& poolObj = engine_.CreateObject("ParticlePool", &canvas.transform());
        poolObj.transform().SetLocalPosition({540.0f, 600.0f, 0.0f});
        pool_ = &poolObj.AddComponent<game::ObjectPool>();
        pool_->prefab = &kParticle;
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
    [[nodiscard]] size_t FlyingParticles() const {
        size_t n = 0;
        for (GameObject* p : pool_->Instances(kParticle)) n += p->ActiveSelf() ? 1 : 0;
        return n;
    }

    static inline const engine::Template kParticle{"Particle", [](GameObject&) {}};
    game::ProgressBar* bar_ = nullptr;
    engine::Slider* slider_ = nullptr;
    game::ObjectPool* pool_ = nullptr;
    game::FlyToProgressBarConfig cfg_;
    game::ShakeObjConfig shake_;
};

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
    const float restY = bar_->transform().LocalPosition().y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dtVal);
        output_.calls.clear();
        cfg_.maxNParticles = c.maxParticles;
        game::MyTween::FlyToProgressBar(*bar_, c.oldVal, c.maxVal, c.dtVal, cfg_, shake_, *pool_);
        Strings readings{Shown()};
        for (int i = 0; i < 120; ++i) {
            engine_.Tick();
            if (Shown() != readings.back()) readings.push_back(Shown());
        }
        EXPECT_EQ(readings, c.readings);
        const size_t n = c.readings.size() - 1;
        EXPECT_EQ(Heard("fly"), n) << "one launch sound per particle";
        EXPECT_EQ(Heard("star1") + Heard("star2") + Heard("star3"), n) << "one star sound per arrival";
        EXPECT_EQ(FlyingParticles(), 0u) << "every particle went back to the pool";
        EXPECT_FLOAT_EQ(bar_->transform().LocalPosition().y, restY) << "the shakes leave the bar where it was";
        const float expected = c.maxVal > 0 ? static_cast<float>(c.oldVal + std::max(c.dtVal, 0)) / c.maxVal : 0.0f;
        EXPECT_FLOAT_EQ(slider_->NormalizedValue(), expected);
    }
}

TEST_F(FlyToBar, LaunchesRunInRealTimeAndParticlesAimAtTheIcon) {
    cfg_.maxNParticles = 3;
    engine_.SetTimeScale(0.0f);
    game::MyTween::FlyToProgressBar(*bar_, 0, 3, 3, cfg_, shake_, *pool_);
    engine_.Step(15);  // 0.25 s of real time while the game stands still
    EXPECT_EQ(Heard("fly"), 3u) << "all three launched";
    EXPECT_EQ(FlyingParticles(), 3u);
    EXPECT_EQ(Shown(), "0/3") << "no arrival: the flights themselves run in game time";
    engine_.SetTimeScale(1.0f);
    engine_.Step(60);
    EXPECT_EQ(Shown(), "3/3");
    for (GameObject* p : pool_->Instances(kParticle)) {
        EXPECT_TRUE(Near(p->transform().Position(), bar_->objIco->transform().Position()));
        EXPECT_NEAR(p->transform().LocalScale().x, cfg_.scale2End, 1e-4f);
        EXPECT_NEAR(p->transform().LocalRotation(), cfg_.rotation2End, 1e-3f);
    }
}

TEST_F(FlyToBar, TheBarShowsBothNumbersAndCannotBeDragged) {
    EXPECT_TRUE(slider_->interactable);
    engine_.Tick();
    EXPECT_FALSE(slider_->interactable) << "made read-only before its first frame";
    for (const auto& [val, maxVal, fraction, text] : {std::tuple{5, 10, 0.5f, "5/10"},
                                                      {3, 3, 1.0f, "3/3"},
                                                      {0, 0, 0.0f, "0/0"},
                                                      {2, 0, 0.0f, "2/0"},
                                                      {1, -4, 0.0f, "1/-4"}}) {
        bar_->SetValue(val, maxVal);
        EXPECT_FLOAT_EQ(slider_->NormalizedValue(), fraction) << text;
        EXPECT_EQ(Shown(), text);
    }
}

// --- the two end-of-level popups over a real level, drawn to files to look at ---

class EndOfLevelScreens : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame({.adsOffline = true});
        ASSERT_TRUE(StepUntilScene(static_cast<int>(game::SceneIdEnum::MENU)));
        if (!game::MyStorage::Instance) {
            GameObject& obj = engine_.CreateObject("TestStore");
            engine_.MarkPersistent(obj);
            obj.AddComponent<game::MyStorage>();
        }
    }
    void TearDown() override {
        engine_.ui().SetMeasureRenderer(nullptr);  // the renderer dies before the engine
        GameFixture::TearDown();
    }
    std::string Shoot(const std::string& file) {
        const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / file).string();
        std::filesystem::remove(path);
        engine_.Render(renderer_);
        EXPECT_TRUE(renderer_.SavePng(path));
        EXPECT_TRUE(std::filesystem::exists(path));
        return path;
    }
    /// The drawn colour at the object's centre, moved `down` pixels down the screen.
    engine::Color PixelAt(GameObject& obj, int down = 0) {
        const auto c = engine_.ui().ScreenCenterOf(obj);
        EXPECT_TRUE(c.has_value());
        if (!c) return {};
        return renderer_.ReadPixel(static_cast<int>(c->x), renderer_.Height() - 1 - static_cast<int>(c->y) + down);
    }
    /// The body ends its run, as the win rope or a hazard would, and reports after its delay.
    void EndRun(bool isSuccess) {
        ASSERT_NE(game::MyPlayer::Instance.Get(), nullptr);
        game::MyPlayer::Instance->KillPlayer(isSuccess);
        engine_.Step(70);
    }

    backends::HeadlessRenderer renderer_{540, 960};

private:
};

TEST_F(EndOfLevelScreens, PassAndFailPopupsOverTheFirstLevel) {
    ASSERT_TRUE(renderer_.Valid());
    game::NormalModeController::SelectedLvl = 1;
    game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
    engine_.Step(90);  // the cover has faded
    ASSERT_NE(game::GameModeController::Instance.Get(), nullptr);
    auto* mode = dynamic_cast<game::NormalModeController*>(game::GameModeController::Instance->CurrentModeController());
    ASSERT_NE(mode, nullptr);
    Shoot("normal-level1.png");  // the level label and the first level's hint over the play
    // The player steers a moment, as anyone who plays does: the hint fades.
    const auto steer = [this] {
        GameObject* right = engine_.Find("GameplayUI/BtnRight");
        ASSERT_NE(right, nullptr);
        const auto at = engine_.ui().ScreenCenterOf(*right);
        ASSERT_TRUE(at.has_value());
        engine::InputEvent e;
        e.fingerId = 2;
        e.position = *at;
        e.type = engine::InputEvent::Type::PointerDown;
        engine_.input().Push(e);
        engine_.Step(4);
        e.type = engine::InputEvent::Type::PointerUp;
        engine_.input().Push(e);
        engine_.Step(40);
    };
    steer();
    while (mode->CollectedStars() < 3) mode->OnCollectStar();  // the stars left in the level
    EndRun(true);
    ASSERT_NE(game::PopupManager::Instance.Get(), nullptr);
    const auto popups = game::PopupManager::Instance->ActivePopups();
    ASSERT_FALSE(popups.empty());
    auto* pass = dynamic_cast<PopupPlayPassNormalMode*>(popups.back());
    ASSERT_NE(pass, nullptr);
    engine_.Step(150);  // every star has landed and its burst has faded
    Shoot("pass.png");
    for (int i = 0; i < 3; ++i) {
        const engine::Color star = PixelAt(pass->starsParent->transform().GetChild(i).gameObject());
        EXPECT_GT(star.r, 0.85f) << i;
        EXPECT_GT(star.g, 0.6f) << i;
        EXPECT_GT(star.r - star.b, 0.25f) << "slot " << i << " holds a golden star";
    }
    const engine::Color next = PixelAt(pass->btnNextLvl->gameObject(), 30);  // below its label
    EXPECT_GT(next.g, next.r + 0.2f) << "the next button is green, usable";

    test::Tap(engine_, pass->gameObject(), "Content/BtnReplay");
    engine_.Step(110);  // the closing animation, the camera's glide home and the cover's fade
    steer();
    EndRun(false);
    engine_.Step(30);
    ASSERT_NE(game::PopupManager::Instance.Get(), nullptr);
    const auto afterFail = game::PopupManager::Instance->ActivePopups();
    ASSERT_FALSE(afterFail.empty());
    auto* fail = afterFail.back();
    EXPECT_EQ(typeid(*fail), typeid(game::PopupPlayFail));
    Shoot("fail.png");
}

}  // namespace

namespace {

TEST_F(EndOfLevelScreens, TheFailPopupSaysHowFarTheClimbGotAndPlaysTheRunBack) {
    game::NormalModeController::SelectedLvl = 3;
    game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
    engine_.Step(90);
    auto* mode = dynamic_cast<game::NormalModeController*>(game::GameModeController::Instance->CurrentModeController());
    ASSERT_NE(mode, nullptr);
    // The player holds right until the body meets the wall: a real death, which a replay plays again.
    GameObject* right = engine_.Find("GameplayUI/BtnRight");
    ASSERT_NE(right, nullptr);
    engine::InputEvent press;
    press.fingerId = 1;
    press.position = *engine_.ui().ScreenCenterOf(*right);
    press.type = engine::InputEvent::Type::PointerDown;
    engine_.input().Push(press);
    for (int i = 0; i < 600 && game::PopupManager::Instance->ActivePopups().empty(); ++i) engine_.Tick();
    press.type = engine::InputEvent::Type::PointerUp;
    engine_.input().Push(press);
    const auto popups = game::PopupManager::Instance->ActivePopups();
    ASSERT_FALSE(popups.empty());
    auto* fail = dynamic_cast<game::PopupPlayFail*>(popups.back());
    ASSERT_NE(fail, nullptr);
    ASSERT_EQ(typeid(*fail), typeid(game::PopupPlayFail));
    engine_.Step(30);
    Shoot("fail-climb.png");
    const std::string said = fail->txtClimb->text;
    EXPECT_EQ(said.rfind("You climbed <color=yellow>", 0), 0u) << said;
    EXPECT_NE(said.find(" of the way to the rope"), std::string::npos) << said;
    EXPECT_TRUE(fail->btnWatch->interactable) << "the failed run can be watched";

    test::Tap(engine_, fail->gameObject(), "Content/BtnWatchReplay");
    engine_.Step(60);
    EXPECT_TRUE(game::PopupManager::Instance->ActivePopups().empty()) << "the run plays back";
    for (int i = 0; i < 900 && game::PopupManager::Instance->ActivePopups().empty(); ++i) engine_.Tick();
    const auto again = game::PopupManager::Instance->ActivePopups();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back(), fail);
    EXPECT_EQ(fail->txtClimb->text, said);

    // Watched again, the back key leaves the watch (the bar's exit) and the popup comes back.
    engine_.Step(30);
    test::Tap(engine_, fail->gameObject(), "Content/BtnWatchReplay");
    engine_.Step(100);  // the popup's closing, the camera's glide and the cover's fade: keys reach the bar
    ASSERT_TRUE(game::PopupManager::Instance->ActivePopups().empty());
    engine::InputEvent back;
    back.key = engine::KeyCode::Escape;
    back.type = engine::InputEvent::Type::KeyDown;
    engine_.input().Push(back);
    back.type = engine::InputEvent::Type::KeyUp;
    engine_.input().Push(back);
    engine_.Step(5);
    const auto afterBack = game::PopupManager::Instance->ActivePopups();
    ASSERT_FALSE(afterBack.empty());
    EXPECT_EQ(afterBack.back(), fail);
}

TEST(FailPopupText, TheShareOfTheWayIsSaidOnlyWithARopeAndNeverAllTheWay) {
    const struct {
        int metres;
        float rope;
        const char* text;
    } cases[] = {
        {0, 20.0f, "You climbed <color=yellow>0 m</color>:\n<color=yellow>0%</color> of the way to the rope"},
        {7, 20.0f, "You climbed <color=yellow>7 m</color>:\n<color=yellow>35%</color> of the way to the rope"},
        {25, 20.0f, "You climbed <color=yellow>25 m</color>:\n<color=yellow>99%</color> of the way to the rope"},
        {-3, 20.0f, "You climbed <color=yellow>0 m</color>:\n<color=yellow>0%</color> of the way to the rope"},
        {12, 0.0f, "You climbed <color=yellow>12 m</color>"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::PopupPlayFail::ClimbText(c.metres, c.rope), c.text) << c.metres;
}

}  // namespace
