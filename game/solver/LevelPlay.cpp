/*
 * Runs one level on an engine of its own, tick by tick, and reads the result back from the scene.
 * The constructor boots to the menu and then starts the level; a failure in either leaves a text
 * in error_ and started_ false, which turns Step into a no-op. Step queues the difference between
 * held_ and the wanted steering as pointer events, ticks the engine once, then derives the bounce
 * flag and the outcome from live objects. The lists hold Refs, so a destroyed object reads as null
 * but keeps its index.
 */
#include "game/solver/LevelPlay.h"

#include <cmath>

#include "engine/data/Random.h"
#include "engine/input/InputEvent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Scenes.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/editor/PreviewModeController.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/BlockRopeWin.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInput.h"
#include "game/gameplay/UserInputButton.h"
#include "game/look/UiKit.h"
#include "game/normal/NormalModeController.h"
#include "game/util/MyUtils.h"
#include "game/util/Tags.h"

namespace game::solver {

namespace {

constexpr int kMenu = static_cast<int>(SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(SceneIdEnum::GAMEPLAY);
// Bounds the wait for the menu and the wait for the body, each counted separately, so a start that
// hangs ends in an error text and not in an endless loop.
constexpr int kBootTicks = 1200;  // far more than the loading wait and a scene load take
// LevelProof.cpp has a constant of the same name that must stay equal to this one: proofs are
// written and checked against it.
constexpr uint64_t kStartSeed = 1;

// A body with inMenu set, or one whose object is inactive, does not count as in play.
bool InPlay() {
    const MyPlayer* body = MyPlayer::Instance.Get();
    return body != nullptr && !body->inMenu && body->gameObject().ActiveInHierarchy();
}

}  // namespace

/// The mode state a play changes, put back when it ends.
struct LevelPlay::SavedState {
    // The member initialisers take the snapshot, so merely constructing this saves the state. It
    // has to happen before Start overwrites these statics.
    int selectedLvl = NormalModeController::SelectedLvl;
    GameMode mode = GameModeController::CurrentMode;
    NavGameMode navMode = GameModeController::CurrentNavMode;
    std::shared_ptr<CustomLevelDataItem> previewLevel = PreviewModeController::LevelData;
    std::optional<float> playFromHeight = PreviewModeController::PlayFromHeight;
    int nPlays = PreviewModeController::NPlays;
    int nExits = PreviewModeController::NExits;

    // LevelPlay declares saved_ first, so this runs last, after engine_ and its scenes are gone,
    // and overrides whatever their teardown wrote here.
    ~SavedState() {
        NormalModeController::SelectedLvl = selectedLvl;
        GameModeController::CurrentMode = mode;
        GameModeController::CurrentNavMode = navMode;
        PreviewModeController::LevelData = previewLevel;
        PreviewModeController::PlayFromHeight = playFromHeight;
        PreviewModeController::NPlays = nPlays;
        PreviewModeController::NExits = nExits;
    }
};

LevelPlay::LevelPlay(const LevelSource& level) : saved_(std::make_unique<SavedState>()) {
    // The engine uses settings_ by address; settings_ is declared before engine_ and therefore
    // outlives it.
    engine_.SetSettings(&settings_);
    // As the game's own window is fitted: a screen wider than a phone's shows a column of the widest shape.
    engine_.SetMaxViewportAspect(kit::kWidestViewAspect);
    // Both sizes must be positive, otherwise the engine's default stays. This comes before Boot
    // because Start measures the button centres only once.
    if (level.screenWidth > 0 && level.screenHeight > 0) engine_.SetScreenSize(level.screenWidth, level.screenHeight);
    Boot();
    if (error_.empty()) Start(level);
}

// Defaulted here, not in the header, because unique_ptr needs the complete SavedState to delete
// it.
LevelPlay::~LevelPlay() = default;

void LevelPlay::Boot() {
    GameConfig config;
    config.adsOffline = true;  // an interstitial would stop game time in the middle of a play
    config.levelSharing = false;
    RegisterScenes(engine_, config);
    engine_.LoadSceneNow(static_cast<int>(SceneIdEnum::LOADING));
    for (int i = 0; i < kBootTicks && engine_.ActiveScene() != kMenu; ++i) engine_.Tick();
    if (engine_.ActiveScene() != kMenu) error_ = "the game did not reach its menu";
}

// Picks the level, starts it, waits for the body, then gathers what the play reads later. A
// positive number takes precedence over a custom level; zero or less falls through to the custom
// one.
void LevelPlay::Start(const LevelSource& level) {
    // The normal mode plays the nearest real level for a number out of range; a solver must not.
    if (level.numbered > NumberedLevels().NLevels()) {
        error_ = "there is no level " + std::to_string(level.numbered);
        return;
    }
    if (level.numbered > 0) {
        NormalModeController::SelectedLvl = level.numbered;
        // Seeded after the boot and right before the start, so random numbers drawn on the way to
        // the menu cannot change how the level plays.
        engine::Random::Global().Seed(kStartSeed);
        GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
    } else if (level.custom) {
        // The preview controller gets a copy co-owned by this play, not the caller's object.
        customCopy_ = std::make_shared<CustomLevelDataItem>(*level.custom);
        PreviewModeController::LevelData = customCopy_;
        // A height left from an earlier preview would otherwise carry over into this play.
        PreviewModeController::PlayFromHeight.reset();
        engine::Random::Global().Seed(kStartSeed);
        GameModeController::StartGame(GameMode::PreviewLevel, NavGameMode::CustomLocal);
    } else {
        error_ = "no level to play";
        return;
    }
    for (int i = 0; i < kBootTicks && !(engine_.ActiveScene() == kGameplay && InPlay()); ++i) engine_.Tick();
    // The loop also ends when its ticks run out, so the condition is tested again.
    if (engine_.ActiveScene() != kGameplay || !InPlay()) {
        error_ = "the level did not start";
        return;
    }
    body_ = MyPlayer::Instance.Get();
    if (const UserInput* input = UserInput::Instance.Get()) {
        left_ = input->btnLeft;
        right_ = input->btnRight;
    }
    if (UserInputButton* b = left_.Get()) leftAt_ = engine_.ui().ScreenCenterOf(b->gameObject());
    if (UserInputButton* b = right_.Get()) rightAt_ = engine_.ui().ScreenCenterOf(b->gameObject());
    // Press dereferences both positions unchecked; this refusal is what makes that valid.
    if (!leftAt_ || !rightAt_) {
        error_ = "the steering buttons cannot be touched";
        return;
    }
    CollectLevelObjects();
    if (level.numbered > 0) {
        if (const auto* normal = engine_.FindComponent<NormalModeController>()) {
            if (engine::GameObject* root = normal->CurrentLevel()) {
                for (const auto& child : root->Children()) blocks_.emplace_back(child.get());
            }
        }
    } else if (const auto* preview = engine_.FindComponent<PreviewModeController>()) {
        blocks_ = preview->ListBlocks();
    }
    // Set last, so each early return above leaves the play not started.
    started_ = true;
}

// Called from Start and again after tick 1. With stars A, B, C where A is taken in that tick, the
// list reads null, B, C; the second scan recognises B and C and puts a new D at index 3.
void LevelPlay::CollectLevelObjects() {
    // New ones go at the end, so an index names the same object in every play and at every tick.
    const auto addNew = [](std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* obj) {
        for (const auto& known : list) {
            if (known.Get() == obj) return false;
        }
        list.emplace_back(obj);
        return true;
    };
    for (engine::GameObject* star : engine_.FindWithTag(tags::kStar)) addNew(stars_, star);
    for (engine::GameObject* bounce : engine_.FindWithTag(tags::kBounce)) addNew(bounces_, bounce);
    for (engine::GameObject* rope : engine_.FindWithTag(tags::kWinRope)) {
        BlockRopeWin* win = rope->GetComponent<BlockRopeWin>();
        // The component test comes first, so ropeObjects_ and ropes_ grow together and an index
        // means the same rope in both.
        if (win != nullptr && addNew(ropeObjects_, rope)) ropes_.emplace_back(win);
    }
}

// The lift uses the same finger and position as its press, so the two belong to one touch.
void LevelPlay::Press(bool left, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
    e.fingerId = TraceFinger(left ? "left" : "right");
    e.position = left ? *leftAt_ : *rightAt_;
    engine_.input().Push(e);
}

// Only changes are queued: going from left to right sends left up, then right down, while holding
// left for another tick sends nothing.
void LevelPlay::Step(SteerState steer) {
    if (!started_ || outcome_ != PlayOutcome::Playing) return;
    // A lift before a press, as in a trace: one thumb leaves its button as the other lands.
    if (HoldsLeft(held_) && !HoldsLeft(steer)) Press(true, false);
    if (HoldsRight(held_) && !HoldsRight(steer)) Press(false, false);
    if (!HoldsLeft(held_) && HoldsLeft(steer)) Press(true, true);
    if (!HoldsRight(held_) && HoldsRight(steer)) Press(false, true);
    held_ = steer;
    // Recorded for each tick run, the deciding one included, so replaying Input() in a new play
    // leads to this same state.
    AppendSteer(input_, steer);
    engine_.Tick();
    ++tick_;
    // Carried blocks (and anything else a block makes when it starts) appear in the first tick.
    if (tick_ == 1) CollectLevelObjects();
    // A bounce is recognised by the vertical speed equalling the bounce speed exactly, without
    // tolerance. This relies on the body ending its bounce tick with that very value.
    if (const MyPlayer* body = body_.Get(); body != nullptr && body->VVel() == body->vBounceVel) {
        sawBounce_ = true;
        bouncedNow_ = true;
    } else {
        bouncedNow_ = false;
    }
    UpdateOutcome();
}

void LevelPlay::Play(const SteerRuns& input) {
    for (const SteerRun& run : input) {
        for (int i = 0; i < run.ticks && outcome_ == PlayOutcome::Playing; ++i) Step(run.state);
    }
}

// Ropes are looked at before the body, so a tick that both wins and removes the body counts as
// won. A disabled rope image is the sign of a win.
void LevelPlay::UpdateOutcome() {
    for (const engine::Ref<BlockRopeWin>& ref : ropes_) {
        const BlockRopeWin* rope = ref.Get();
        if (rope != nullptr && rope->ropeImage && !rope->ropeImage->Enabled()) {
            outcome_ = PlayOutcome::Won;
            return;
        }
    }
    const MyPlayer* body = body_.Get();
    if (body == nullptr || !body->gameObject().ActiveInHierarchy()) outcome_ = PlayOutcome::Died;
}

int LevelPlay::StarsTaken() const {
    int n = 0;
    // A star whose object is gone counts as taken: three entries with one null give 1.
    for (const auto& star : stars_) n += star ? 0 : 1;
    return n;
}

// Finds the object nearest to the contact point by summed x and y distance. For a contact at (1,
// 4), an object at (1, 4.2) scores 0.2 and beats one at (2, 4) with 1. On a tie the lower index
// wins, and -1 also comes back when no bounce object is left.
int LevelPlay::LastBounce() const {
    const MyPlayer* body = body_.Get();
    if (body == nullptr || !sawBounce_) return -1;
    // The body keeps the bounced object's position: the object standing there now.
    const engine::Vector3 p = body->LastContactPoint();
    int best = -1;
    float bestDistance = 1.0e9f;
    for (size_t i = 0; i < bounces_.size(); ++i) {
        const engine::GameObject* obj = bounces_[i].Get();
        if (obj == nullptr) continue;
        const engine::Vector3 q = obj->transform().Position();
        const float d = std::fabs(q.x - p.x) + std::fabs(q.y - p.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

MyPlayer* LevelPlay::Body() const {
    return body_.Get();
}

// Gone blocks are skipped, so a position in this list, unlike an index into Bounces(), can shift
// between ticks.
std::vector<engine::GameObject*> LevelPlay::LevelBlocks() const {
    std::vector<engine::GameObject*> out;
    for (const auto& block : blocks_) {
        if (engine::GameObject* obj = block.Get()) out.push_back(obj);
    }
    return out;
}

// Gives 0 when there is no camera or it has no rig.
float LevelPlay::CameraY() const {
    const MyCamera* cam = MyCamera::Instance.Get();
    const engine::GameObject* rig = cam ? cam->objMove.Get() : nullptr;
    return rig ? rig->transform().Position().y : 0.0f;
}

float LevelPlay::ViewHeight() const {
    return MyUtils::WindowSizeInWorld().y;
}

}  // namespace game::solver
