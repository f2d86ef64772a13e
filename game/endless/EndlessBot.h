#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/endless/EndlessModeController.h"
#include "game/gameplay/SteeringBot.h"
#include "game/gameplay/UserInputButton.h"
#include "game/ui/PopupBase.h"

namespace game {

/// Plays endless mode the way a player would: steers the body towards the next base block above
/// the one it last bounced on, declines every revive, takes the replay of every result popup at
/// once and closes full-screen advertisements. It keeps the figures of its session. Call Step()
/// once before each engine tick; it only reads the scene and presses buttons, so the same seed
/// gives the same game.
class EndlessBot {
public:
    /// What the bot has seen so far.
    struct Stats {
        int64_t frames = 0;    ///< Step calls
        int bestDistance = 0;  ///< greatest distance of any run, metres
        int bounces = 0;       ///< bounces of the body
        int runs = 0;          ///< runs started
    };

    /// Takes down a full-screen advertisement if one covers the screen, as its close button
    /// does. The ad network's screens are the platform's, not the game's, so whoever runs the
    /// bot supplies this; without it the bot waits for the advertisement to end.
    std::function<void()> closeFullScreenAds;

    /// Decides this frame's input.
    void Step();
    /// The figures so far.
    [[nodiscard]] const Stats& GetStats() const { return stats_; }
    /// The endless controller of the loaded gameplay scene, or null.
    [[nodiscard]] static EndlessModeController* FindController();

private:
    /// FindController, without a cast while the mode stays the same (found_ holds what it found last).
    [[nodiscard]] EndlessModeController* CurrentController();
    void BindButtons();
    void AnswerPopups();
    void Observe(EndlessModeController& controller, const MyPlayer& body);
    /// The layer of the base block nearest to a bounce point.
    [[nodiscard]] static int LayerAt(const EndlessModeController& controller, engine::Vector3 point);
    /// Where to steer: a platform of the next layer the body can still reach.
    [[nodiscard]] float ChooseTargetX(const EndlessModeController& controller, const MyPlayer& body);

    /// The tagged parts of one block's tree as a walk found them, kept while the tree stays as it was.
    struct BlockParts {
        engine::HandleId block;
        uint32_t version = 0;
        std::vector<const engine::GameObject*> hazards;
        std::vector<const engine::GameObject*> platforms;
    };
    /// The parts of an active block at `slot` of the course, walked again only when its tree has changed.
    const BlockParts& PartsOf(const engine::GameObject& block, size_t slot) {
        if (slot < parts_.size()) {
            const BlockParts& parts = parts_[slot];
            if (parts.block == block.Handle() && parts.version == block.StructureVersion()) return parts;
        }
        return RefreshParts(block, slot);
    }
    const BlockParts& RefreshParts(const engine::GameObject& block, size_t slot);

    SteeringBot steering_;
    engine::Ref<UserInputButton> left_;
    engine::Ref<UserInputButton> right_;
    engine::Ref<EndlessModeController> controller_;
    engine::Ref<EndlessModeController> found_;
    engine::Ref<PopupBase> answered_;  // the popup already answered, while its closing animation runs
    int lastDist_ = INT_MIN;
    int lastLayers_ = 0;
    float lastVVel_ = 0.0f;
    int lastLayer_ = -1;  // layer of the block last bounced on in this run
    Stats stats_;
    std::vector<BlockParts> parts_;           // per course block, in the course's order
    std::vector<engine::Vector2> hazards_;    // scratch: hazards of the course this frame
    std::vector<engine::Vector2> platforms_;  // scratch: platforms of the target block
};

}  // namespace game
