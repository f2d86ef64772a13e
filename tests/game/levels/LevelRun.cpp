#include "tests/game/levels/LevelRun.h"

#include "engine/data/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameSetup.h"
#include "game/gameplay/BlockRopeWin.h"
#include "game/gameplay/UserInput.h"
#include "game/modes/GameModeController.h"
#include "game/modes/NormalModeController.h"
#include "game/modes/SceneIdEnum.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPlayPassNormalMode.h"

namespace levels {

namespace {

using game::GameMode;
using game::GameModeController;
using game::NavGameMode;

constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);

bool InPlay() {
    const game::MyPlayer* body = game::MyPlayer::Instance.Get();
    return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
}

}  // namespace

LevelRun::LevelRun(int level) {
    savedSelected_ = game::NormalModeController::SelectedLvl;
    GameModeController::CurrentMode = GameMode::Normal;
    GameModeController::CurrentNavMode = NavGameMode::None;
    engine.SetSettings(&settings);
    // No advertisement loads, so no interstitial covers the level and stops game time.
    game::GameConfig config;
    config.adsOffline = true;
    game::SetUpGame(engine, config);
    for (int i = 0; i < 1200 && engine.ActiveScene() != kMenu; ++i) engine.Tick();
    if (engine.ActiveScene() != kMenu) return;
    game::NormalModeController::SelectedLvl = level;
    engine::Random::Global().Seed(1);
    GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
    for (int i = 0; i < 600 && !(engine.ActiveScene() == kGameplay && InPlay()); ++i) engine.Tick();
    started_ = engine.ActiveScene() == kGameplay && InPlay();
    starsAtStart_ = static_cast<int>(engine.FindWithTag("star").size());
}

LevelRun::~LevelRun() {
    game::NormalModeController::SelectedLvl = savedSelected_;
    GameModeController::CurrentMode = GameMode::Normal;
    GameModeController::CurrentNavMode = NavGameMode::None;
}

void LevelRun::Tick() {
    engine.Tick();
    ++frame_;
}

game::MyPlayer* LevelRun::Body() const { return game::MyPlayer::Instance.Get(); }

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
    game::UserInputButton* button = event.button == "left" ? Left() : event.button == "right" ? Right() : nullptr;
    if (!button) return;
    const engine::PointerEventData pointer;
    if (event.down) {
        button->OnPointerDown(pointer);
    } else {
        button->OnPointerUp(pointer);
    }
}

void LevelRun::Replay(const game::LevelTrace& trace, int extraFrames) {
    size_t next = 0;
    const int last = trace.events.empty() ? 0 : trace.events.back().frame;
    const int end = std::max(trace.frames, last) + extraFrames;
    while (frame_ < end) {
        while (next < trace.events.size() && trace.events[next].frame <= frame_ + 1) Apply(trace.events[next++]);
        Tick();
    }
}

}  // namespace levels
