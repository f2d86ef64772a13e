#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/gameplay/SteerState.h"
#include "game/solver/LevelSource.h"
#include "game/solver/SteerRuns.h"

namespace game {
class BlockRopeWin;
class MyPlayer;
class UserInputButton;
}  // namespace game

namespace game::solver {

/// How a play stands after a tick.
enum class PlayOutcome { Playing, Won, Died };

/// One play of a level on the real game, in an engine and an in-memory store of its own: the game
/// is booted to the menu and the level started the way the level lists start it (numbered levels as
/// the normal list does, custom levels as a card of the own list does), with the shared random
/// generator seeded with 1 just before the start, advertisements offline, no level sharing, on a screen of the headless
/// default size. Ticks are counted from the first tick in which the level's body is in play (that
/// tick is tick 1). The steering buttons are worked through the engine's input queue, one finger per
/// button as two thumbs would (TraceFinger), so every tick goes through the real input path.
///
/// The game keeps its scene services per thread, so only one engine may run at a time on a thread (games
/// on other threads go on undisturbed); a play puts back the mode state it changed (selected level, modes, the level to
/// preview and the preview counters) when it ends.
class LevelPlay {
public:
    explicit LevelPlay(const LevelSource& level);
    ~LevelPlay();
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    /// The level's body is in play (false when the level could not be started; see Error()).
    [[nodiscard]] bool Started() const { return started_; }
    /// Why the level could not be started.
    [[nodiscard]] const std::string& Error() const { return error_; }

    /// Runs one tick with the buttons holding `steer`: the presses and lifts that change what is
    /// held are queued just before it. Nothing happens once the play has an outcome.
    void Step(SteerState steer);
    /// Steps through an input until it ends or the play has an outcome.
    void Play(const SteerRuns& input);

    /// Ticks run in play.
    [[nodiscard]] int Tick() const { return tick_; }
    /// Every tick the engine ran, the boot and the start included.
    [[nodiscard]] int64_t EngineTicks() const { return engine_.FrameCount(); }
    [[nodiscard]] PlayOutcome Outcome() const { return outcome_; }
    /// What the buttons hold now.
    [[nodiscard]] SteerState Held() const { return held_; }
    /// The input played so far.
    [[nodiscard]] const SteerRuns& Input() const { return input_; }

    /// Stars the level holds, and those taken so far.
    [[nodiscard]] int StarsInLevel() const { return static_cast<int>(stars_.size()); }
    [[nodiscard]] int StarsTaken() const;
    /// The level's stars in scene order at the start (then any the first tick makes); a taken star
    /// reads as null. The order is the same in every play of the level, so an index names one star
    /// across plays.
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Stars() const { return stars_; }
    /// The objects tagged "bounce" at the start, in scene order, then the carried blocks the first tick
    /// makes.
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Bounces() const { return bounces_; }
    /// The win ropes of the level, in scene order.
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& WinRopes() const { return ropeObjects_; }
    /// The index in Bounces() of the object the body bounced on last, or -1 before the first bounce.
    [[nodiscard]] int LastBounce() const;
    /// The body bounced in the last tick.
    [[nodiscard]] bool BouncedThisTick() const { return bouncedNow_; }

    /// The body in play (null once it is gone).
    [[nodiscard]] MyPlayer* Body() const;
    /// The level's blocks as built (their top objects).
    [[nodiscard]] std::vector<engine::GameObject*> LevelBlocks() const;
    /// The height of the view's centre (the camera rig).
    [[nodiscard]] float CameraY() const;
    /// The view's height in world units.
    [[nodiscard]] float ViewHeight() const;
    [[nodiscard]] engine::Engine& GetEngine() { return engine_; }

private:
    struct SavedState;

    void Boot();
    void Start(const LevelSource& level);
    void CollectLevelObjects();
    void Press(bool left, bool down);
    void UpdateOutcome();

    std::unique_ptr<SavedState> saved_;
    std::shared_ptr<CustomLevelDataItem> customCopy_;
    engine::MemorySettingsStore settings_;
    engine::Engine engine_;
    bool started_ = false;
    std::string error_;
    int tick_ = 0;
    PlayOutcome outcome_ = PlayOutcome::Playing;
    SteerState held_ = SteerState::None;
    bool sawBounce_ = false;
    bool bouncedNow_ = false;
    SteerRuns input_;
    engine::Ref<MyPlayer> body_;
    engine::Ref<UserInputButton> left_;
    engine::Ref<UserInputButton> right_;
    std::optional<engine::Vector2> leftAt_;
    std::optional<engine::Vector2> rightAt_;
    std::vector<engine::Ref<engine::GameObject>> stars_;
    std::vector<engine::Ref<BlockRopeWin>> ropes_;
    std::vector<engine::Ref<engine::GameObject>> ropeObjects_;
    std::vector<engine::Ref<engine::GameObject>> bounces_;
    std::vector<engine::Ref<engine::GameObject>> blocks_;
};

}  // namespace game::solver
