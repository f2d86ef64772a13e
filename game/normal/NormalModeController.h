#pragma once

#include "engine/core/Engine.h"
#include "game/flow/IGameMode.h"
#include "game/flow/LevelConfig.h"
#include "game/gameplay/GhostBody.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/gameplay/ReplayRecorder.h"

namespace engine {
class Text;
}

namespace game {

/// The controller of normal mode: builds the selected numbered level with the player body above
/// its lowest bounce block, counts the stars the body collects, and on a win stores them (keeping
/// the best) and unlocks the next level before offering next, replay and home; on a death it
/// offers replay and home. Replays and next levels rebuild the level behind the camera reset.
class NormalModeController : public engine::Component, public IGameMode {
public:
    const LevelConfig* levelConfig = nullptr;        ///< the level catalogue
    const engine::Template* playerPrefab = nullptr;  ///< the player body
    float startPlayerPosY = 1.0f;                    ///< start height above the start block, world units
    engine::Ref<engine::Text> txtLevel;              ///< shows the level number
    engine::Ref<engine::GameObject> objHint;         ///< the hint shown on level 1 only
    engine::Ref<engine::GameObject> objStars;        ///< the star counter, shown when the level has stars
    engine::Ref<engine::Text> txtStars;              ///< "collected/stars of the level"
    const engine::Template* ghostPrefab = nullptr;   ///< the ghost of the level's best run (a GhostBody)

    /// The level to play, counting from 1; set by the level list before the mode starts.
    static inline constinit thread_local int SelectedLvl = 0;

    /// The body died: the fail popup with replay and home.
    void OnFail() override;
    /// The body won: stores the stars, unlocks the next level, opens the pass popup.
    void OnSuccess() override;
    /// The body touched a star: its sound (one per star so far), then the count.
    void OnCollectStar() override;
    /// Retry from the pause popup: while a run is played (not watched).
    [[nodiscard]] bool CanRetry() const override;
    /// The same course again at once, as the result popup's Retry.
    void OnRetry() override { OnPlay(); }

    /// Shows the level's label and hint and builds the level and the body afresh.
    void StartALevel();
    /// Where the body starts: startPlayerPosY above the pivot of the lowest direct child tagged
    /// "bounce" (the first in child order among equally low ones), at the body template's own depth.
    [[nodiscard]] engine::Vector3 CalculatePlayerPos();
    /// Replay: the camera glides back behind the cover, then the level is rebuilt.
    void OnPlay();
    /// Home: leaves the game for the menu.
    void OnHome();
    /// Watch: the run just won plays back behind the camera reset, then the pass popup comes again.
    void OnWatch();
    /// Leaves a watch before its end: the pass popup comes again at once.
    void StopWatching();

    /// Stars collected in the current attempt.
    [[nodiscard]] int CollectedStars() const { return collectedStars; }
    /// The level being played (null before the first build or when there is none).
    [[nodiscard]] engine::GameObject* CurrentLevel() const { return objCurrentLvl.Get(); }
    /// The player body of the current attempt (null before the first build).
    [[nodiscard]] engine::GameObject* CurrentPlayer() const { return objPlayer.Get(); }
    /// The ghost of the current attempt, null when none shows.
    [[nodiscard]] GhostBody* Ghost() const { return ghost.Get(); }
    /// The attempt is a replay being watched.
    [[nodiscard]] bool Watching() const { return playback.Playing(); }
    /// The recording of the current (or last finished) attempt.
    [[nodiscard]] const ReplayRecorder& Recorder() const { return recorder; }
    /// The playback of the attempt being watched.
    [[nodiscard]] ReplayPlayback& Playback() { return playback; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { StartALevel(); }
    void Update() override;
    void OnDestroy() override;

private:
    /// What the pass popup showed for the run last won, to show it again after a watch.
    struct PassShown {
        int level = 0;
        int stars = 0;
        bool hasNextLvl = false;
        int ticks = 0;
        bool newBest = false;
    };

    /// Opens the fail popup.
    void ShowFail();
    /// Opens the pass popup for a won run.
    void ShowPass(const PassShown& pass);
    /// Height from the body's start to the win rope.
    [[nodiscard]] float RopeHeight();
    /// The fail popup's watch: plays the failed run back.
    void OnWatchFailed();
    /// The level's identity for its replays.
    [[nodiscard]] ReplayIdentity Identity() const;
    /// Ends a watch: the buttons go back to the fingers and the bar goes.
    void EndWatch();
    void OnNextLevel(int wonLvl);
    /// Shows the star counter (and pops it when `pop`).
    void ShowStars(bool pop);
    /// The local depth the body template gives its root (read once per template).
    [[nodiscard]] float PlayerPrefabDepth();

    engine::Ref<engine::GameObject> objCurrentLvl;
    engine::Ref<engine::GameObject> objPlayer;
    int collectedStars = 0;
    int levelStars = 0;
    const engine::Template* depthOf = nullptr;  // the template playerDepth was read from
    float playerDepth = 0.0f;
    engine::Ref<GhostBody> ghost;
    ReplayRecorder recorder;
    ReplayPlayback playback;
    std::optional<Replay> lastWon;  // the run last won, for the watch button
    PassShown lastPass;
    /// What the fail popup says of the attempt that failed last.
    struct FailShown {
        int level = 0;
        int metres = 0;
        float ropeHeight = 0.0f;  // from the start to the rope; 0 when the level has none
    };
    FailShown lastFail;
    std::optional<Replay> lastFailed;  // the run that failed last, for the fail popup's watch button
    bool watchLeft = false;            // the player left a watch: its pending report is not a result
};

}  // namespace game
