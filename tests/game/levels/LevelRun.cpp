/*
 * Boots the real game for the level tests, starts one level and plays it frame by frame. OwnGame
 * resets the static state, sets up an engine and ticks it towards the menu; LevelRun needs that
 * menu to start a level, and counts frames from the moment the body is in play. Button events go
 * through the engine's input queue. What happened is read off the scene: tagged stars, the rope's
 * image, the body and the open popups.
 */
#include "tests/game/levels/LevelRun.h"

#include <optional>

#include "engine/data/Random.h"
#include "engine/input/InputEvent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/BlockRopeWin.h"
#include "game/gameplay/UserInput.h"
#include "game/normal/NormalModeController.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/ui/PopupManager.h"

namespace levels {

namespace {

using game::GameMode;
using game::GameModeController;
using game::NavGameMode;

constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);
constexpr int kBootFrames = 1200;  // far more than the loading wait and a scene load take

// A body flagged as being in the menu does not count, nor does an inactive one.
bool InPlay() {
    const game::MyPlayer* body = game::MyPlayer::Instance.Get();
    return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
}

}  // namespace

game::GameConfig LevelTestConfig() {
    game::GameConfig config;
    config.adsOffline = true;
    return config;
}

OwnGame::OwnGame() : OwnGame(engine::EngineConfig{}.screenWidth, engine::EngineConfig{}.screenHeight) {}

OwnGame::OwnGame(int screenWidth, int screenHeight) {
    game::ResetStaticState();
    engine.SetScreenSize(screenWidth, screenHeight);
    // The engine gets a pointer to the store, which is declared before it and so outlives it.
    engine.SetSettings(&settings);
    game::SetUpGame(engine, LevelTestConfig());
    for (int i = 0; i < kBootFrames && engine.ActiveScene() != kMenu; ++i) engine.Tick();
}

OwnGame::~OwnGame() {
    game::ResetStaticState();
}

LevelRun::LevelRun(engine::Engine& e, int level) : engine(e) {
    if (engine.ActiveScene() != kMenu) return;
    game::NormalModeController::SelectedLvl = level;
    // Seeded before the game starts, so that the random points drawn for the level come out alike
    // in each run.
    engine::Random::Global().Seed(1);
    GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
    for (int i = 0; i < kBootFrames && !(engine.ActiveScene() == kGameplay && InPlay()); ++i) engine.Tick();
    started_ = engine.ActiveScene() == kGameplay && InPlay();
    // Baseline for StarsTaken(): with 3 at the start and 1 still found, 2 are taken.
    starsAtStart_ = static_cast<int>(engine.FindWithTag("star").size());
}

LevelRun::~LevelRun() = default;

void LevelRun::Tick() {
    engine.Tick();
    ++frame_;
}

game::MyPlayer* LevelRun::Body() const {
    return game::MyPlayer::Instance.Get();
}

game::UserInputButton* LevelRun::Left() const {
    const game::UserInput* input = game::UserInput::Instance.Get();
    return input ? input->btnLeft.Get() : nullptr;
}

game::UserInputButton* LevelRun::Right() const {
    const game::UserInput* input = game::UserInput::Instance.Get();
    return input ? input->btnRight.Get() : nullptr;
}

int LevelRun::StarsTaken() const {
    return starsAtStart_ - static_cast<int>(engine.FindWithTag("star").size());
}

bool LevelRun::TouchedWinRope() const {
    for (engine::GameObject* rope : engine.FindWithTag("win_rope")) {
        const game::BlockRopeWin* win = rope->GetComponent<game::BlockRopeWin>();
        if (win && win->ropeImage && !win->ropeImage->Enabled()) return true;
    }
    return false;
}

bool LevelRun::Died() const {
    const game::MyPlayer* body = Body();
    // A body that is gone after touching the rope has won, so the rope is asked as well.
    return (!body || !body->gameObject().ActiveInHierarchy()) && !TouchedWinRope();
}

bool LevelRun::WinReported() const {
    if (!TouchedWinRope()) return false;
    const game::PopupManager* popups = game::PopupManager::Instance.Get();
    if (!popups) return false;
    for (game::PopupBase* popup : popups->ActivePopups()) {
        if (dynamic_cast<game::PopupPlayPassNormalMode*>(popup)) return true;
    }
    return false;
}

void LevelRun::Apply(const game::TraceEvent& event) {
    // An unknown button name, a missing button or one without a screen position drops the event
    // silently.
    game::UserInputButton* button = event.button == "left" ? Left() : event.button == "right" ? Right() : nullptr;
    if (!button) return;
    const std::optional<engine::Vector2> at = engine.ui().ScreenCenterOf(button->gameObject());
    if (!at) return;
    engine::InputEvent e;
    e.type = event.down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
    e.fingerId = game::TraceFinger(event.button);
    e.position = *at;
    engine.input().Push(e);
}

void LevelRun::Replay(const game::LevelTrace& trace) {
    size_t next = 0;
    // Events due by the coming frame go in before its tick: with 41 frames run, those for frame 42
    // or earlier are pushed now. Events must be in frame order, since one that is not yet due
    // holds back those after it.
    while (frame_ < trace.frames) {
        while (next < trace.events.size() && trace.events[next].frame <= frame_ + 1) Apply(trace.events[next++]);
        Tick();
    }
}

}  // namespace levels
