#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "game/ui/PopupPlayFail.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class ObjectPool;

/// The level-pass popup of normal mode: the stars earned fly one after another into their slots,
/// and the player goes on to the next level, replays or goes home.
class PopupPlayPassNormalMode : public PopupPlayFail {
public:
    engine::Ref<ObjectPool> poolStarFly;          ///< pool of the flying stars (each carries an ObjStarFly)
    float spawnStarsRate = 0.35f;                 ///< seconds between the launch of one star and the next
    engine::Ref<engine::GameObject> starsParent;  ///< one child per star slot, in slot order
    engine::Ref<engine::Button> btnNextLvl;       ///< the next-level button
    engine::Ref<engine::Text> txtTime;            ///< the time of the run
    engine::Ref<engine::GameObject> objNewBest;   ///< shown when the time beat the level's best (the text then says so)
    engine::Ref<engine::Button> btnWatch;         ///< plays the run back ("Replay")

    /// Stores the three callbacks, greys the next-level button out unless `hasNextLvl`, and starts
    /// the stars' flight (clearing the stars of an earlier showing at once).
    void SetData(int collectedStars, bool hasNextLvl, std::function<void()> nextLvl, std::function<void()> replay,
                 std::function<void()> home);
    /// Closes with the animation, then goes to the next level; nothing while there is none.
    void OnBtnClick_nextLvl();
    /// Shows the run's time (ticks of play; none when 0), "New best" when it beat the level's best, and
    /// what the watch button does (greyed out when nothing).
    void SetRun(int ticks, bool newBest, std::function<void()> watch);
    /// Closes with the animation, then plays the run back; nothing while there is no run to watch.
    void OnBtnClicked_watch();

private:
    /// Waits out the opening animation (game time), then launches one star per slot earned.
    engine::Routine SpawnStars(int collectedStars);

    std::function<void()> actionNextLvl;
    std::function<void()> actionWatch;
    bool hasNextLvl = false;
    engine::RoutineId spawnStarsRoutine = 0;
};

}  // namespace game
