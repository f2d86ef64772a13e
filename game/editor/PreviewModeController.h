#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/flow/IGameMode.h"
#include "game/gameplay/GhostBody.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/gameplay/ReplayRecorder.h"

namespace engine {
class Text;
}

namespace game {

struct ListBlockConfig;
class IPreviewListener;

/// Plays a custom level: the player's own (from its card), a downloaded one, or the level being
/// built (a test play from the editor). Builds the level from its block list with the body above
/// its lowest bounce block, counts the stars, stores them only for plays from the own list, and
/// answers the body's outcome with the fail popup or the preview pass popup. Every fifth preview
/// started and every fifth left shows an interstitial advertisement.
class PreviewModeController : public engine::Component, public IGameMode {
public:
    const ListBlockConfig* cfgBlocks = nullptr;      ///< the playable blocks
    const engine::Template* playerPrefab = nullptr;  ///< the player body
    float startPlayerPosY = 1.0f;                    ///< start height above the start block, world units
    engine::Ref<engine::Text> txtLevelName;          ///< the level's name, plain text (may be empty)
    engine::Ref<engine::GameObject>
        objLevelLabel;                            ///< the name's pill: hidden while a run is watched (the bar names it)
    engine::Ref<engine::GameObject> objTestPlay;  ///< shown during a test play from the editor (may be empty)
    const engine::Template* ghostPrefab = nullptr;  ///< the ghost of a shared level's record (a GhostBody)

    /// The seed of the shared random generator at the start of every attempt of a shared level: a level-share
    /// server plays a record from the same start.
    static constexpr uint64_t kSharedStartSeed = 1;

    /// Previews started since launch, counted up to INTERVAL_SHOW_ADS and then back to 0.
    static inline constinit thread_local int NPlays = 0;
    /// Previews left since launch, counted the same way.
    static inline constinit thread_local int NExits = 0;
    /// The level to play; set by every caller before the mode starts.
    static inline thread_local std::shared_ptr<CustomLevelDataItem> LevelData;
    /// Set by the editor's "play from here": the body starts above the bounce block nearest below
    /// this height (the view's centre when pressed); empty for a play from the start.
    static inline constinit thread_local std::optional<float> PlayFromHeight;
    /// What the watch bar calls a replay handed over in ReplayPlayback::Pending ("Proof", "Record"); taken by the
    /// next start.
    static inline thread_local std::string WatchTitle;

    /// The body died: the fail popup with replay and home.
    void OnFail() override;
    /// The body won: stores the stars (own list only) and opens the preview pass popup.
    void OnSuccess() override;
    /// The body touched a star: counted, with one of the three star sounds at random.
    void OnCollectStar() override;
    /// Retry from the pause popup: while a run is played (not watched).
    [[nodiscard]] bool CanRetry() const override;
    /// The same course again at once, as the result popup's Retry.
    void OnRetry() override { OnPlay(); }

    /// (Re)builds the blocks and the body, and makes the start the camera's rest height. A replay of this
    /// level's blocks handed over in ReplayPlayback::Pending (a verified level's proof) plays this attempt,
    /// with the watch bar.
    void StartLevel();
    /// Leaves a watch: back where the level was started from.
    void StopWatching();
    /// A replay plays this attempt.
    [[nodiscard]] bool Watching() const { return playback.Playing(); }
    /// Where the body starts (see the class comment and PlayFromHeight).
    [[nodiscard]] engine::Vector3 CalculatePlayerPos();
    /// Replay: the camera glides back behind the cover, then the level is rebuilt.
    void OnPlay();
    /// Home: back to the editor after a test play, else to the menu.
    void OnHome();

    [[nodiscard]] int CollectedStars() const { return collectedStars; }
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& ListBlocks() const { return listBlocks; }
    [[nodiscard]] engine::GameObject* CurrentPlayer() const { return objPlayer.Get(); }
    /// The recording of the current attempt.
    [[nodiscard]] const ReplayRecorder& Recorder() const { return recorder; }
    /// The ghost raced in the current attempt, null when none shows.
    [[nodiscard]] GhostBody* Ghost() const { return ghost.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { StartLevel(); }
    void Update() override;
    void OnDestroy() override { EndWatch(); }

private:
    static constexpr int INTERVAL_SHOW_ADS = 5;

    /// Counts one more start or exit and shows an interstitial on every INTERVAL_SHOW_ADS-th.
    static void CountForAds(int& counter);
    [[nodiscard]] float PlayerPrefabDepth();
    [[nodiscard]] const engine::GameObject* StartBlock() const;
    void BeginWatch();
    void EndWatch();
    /// The play is of a shared level from the online list, played (not watched).
    [[nodiscard]] bool PlaysShared() const;
    /// The service told of shared plays, looked up once per attempt (null where there is none).
    [[nodiscard]] IPreviewListener* Listener();
    void StartRaceGhost();

    std::vector<engine::Ref<engine::GameObject>> listBlocks;
    engine::Ref<engine::GameObject> objPlayer;
    int collectedStars = 0;
    const engine::Template* depthOf = nullptr;
    float playerDepth = 0.0f;
    ReplayPlayback playback;
    ReplayRecorder recorder;
    engine::Ref<GhostBody> ghost;
    engine::Ref<IPreviewListener> listener;
    bool listenerLooked = false;
    std::string watchTitle = "Proof";
    bool playCounted = false;  // this stay's play of a shared level was told
    bool watchLeft = false;    // the body's report after a watch was left is ignored
};

}  // namespace game
