// The pass and fail popups over a real level, as a player meets them: drawn to files to look at, their pixels
// checked, and the fail popup's account of the climb.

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
using game::PopupPlayPassNormalMode;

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
