#pragma once

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Random.h"
#include "engine/ui/Text.h"
#include "game/data/BuildingBlockId.h"
#include "game/endless/ListEndlessBlockConfig.h"
#include "game/flow/IGameMode.h"
#include "game/gameplay/GhostBody.h"
#include "game/gameplay/ListBlockConfig.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/util/ObjectPool.h"

namespace game {

class BlockFall;

/// The endless mode: builds the course layer by layer above the player body while the camera
/// climbs, hands blocks below the view back to their pool, keeps the best height of the run as
/// the score, offers one revive per run for a rewarded advertisement, and ends a run with the
/// result popup, the stored record and the posted score. Layer n has its base block's centre at
/// n x blocksDistance.y and at most one obstacle between it and the next layer's base block.
class EndlessModeController : public engine::Component, public IGameMode {
public:
    /// A course block now in the scene, with its kind.
    struct CourseBlock {
        BuildingBlockId id = BuildingBlockId::BounceBlockAzure;  ///< the block kind
        engine::Ref<engine::GameObject> block;                   ///< the pooled scene object
        int layer = 0;                                           ///< the layer it belongs to
        bool isObstacle = false;                                 ///< the layer's obstacle rather than its base
        engine::Ref<BlockFall> fall;  ///< its falling behaviour, if it has one (looked up once, read every frame)
    };

    engine::Ref<engine::Text> txtDist;                   ///< the distance label
    const ListBlockConfig* cfgInGameBlocks = nullptr;    ///< the playable block catalogue
    ListEndlessBlockConfig* cfgEndlessBlocks = nullptr;  ///< the endless catalogue
    engine::Ref<ObjectPool> poolBlocks;                  ///< the pool every course block is taken from
    const engine::Template* playerPrefab = nullptr;      ///< the player body's template
    engine::Vector2 blocksDistance{2.0f, 2.5f};          ///< x: largest step between base centres; y: layer height
    float obstacleRateMaxPercent = 0.0f;                 ///< obstacle chance (percent, 99.9 scale) at the plateau
    float obstacleRateMaxLayers = 1.0f;                  ///< layers over which the chance rises from 0
    float returnFadeTime = 0.3f;  ///< seconds a fallen platform takes to fade in again at its resting place
    const engine::Template* ghostPrefab = nullptr;  ///< the ghost of the best run (a GhostBody)

    /// The daily climb's board, where one can be reached (a level-share server); set by the mode's template, since
    /// the board's service sits above the modes. Each may be empty.
    struct DailyBoardHooks {
        std::function<bool()> available;                            ///< whether a board can be reached now
        std::function<void(const Replay& run, int distance)> post;  ///< sends a run that set the day's best
        std::function<void(const std::string& date)> open;          ///< shows the board of a date ("YYYY-MM-DD")
    };
    DailyBoardHooks dailyBoard;

    /// Whether the next runs are the day's climb (set by the endless tab before the mode starts): a
    /// course made from the date, the same for every player that day, with the day's best kept.
    static inline constinit thread_local bool DailyClimb = false;

    // --- the run (IGameMode and the popups' callbacks) ---
    /// Starts a run: a fresh course filled to the top of the view and the body above layer 0.
    void StartGame();
    /// The body died: a revive is offered once per run, afterwards the result is shown.
    void OnFail() override;
    /// Nothing: endless mode has no win.
    void OnSuccess() override {}
    /// Nothing: stars are neither counted nor sounded here.
    void OnCollectStar() override {}
    /// Retry from the pause popup: while a run is played (not watched).
    [[nodiscard]] bool CanRetry() const override;
    /// The same course again at once, as the result popup's Retry.
    void OnRetry() override { OnPlay(); }
    /// The reward was earned: the run's revive is spent and the body comes back.
    void OnRevive();
    /// Shows the result popup, stores a beaten record and posts the distance.
    void ShowResultPopup();
    /// Replay: the camera glides back behind the cover and a new run starts on arrival.
    void OnPlay();
    /// Home: back to the menu.
    void OnHome();
    /// Watch: the run just ended plays back behind the camera reset, then its result comes again.
    void OnWatch();
    /// Leaves a watch before its end: the result comes again at once.
    void StopWatching();

    // --- read-only views of the run ---
    /// Best height of this run in whole metres (the smallest int before the first frame of a run).
    [[nodiscard]] int PlayerDist() const { return playerDist; }
    /// Raises the best height (and the label) when v beats it; smaller or equal values are ignored.
    void SetPlayerDist(int v);
    /// Every course block now in the scene, in creation order.
    [[nodiscard]] const std::vector<CourseBlock>& ListBlocks() const { return listBlocks; }
    /// Layers made in this run (also the index of the next one).
    [[nodiscard]] int NumSpawnedLayers() const { return numSpawnedLayers; }
    /// The run has used its revive.
    [[nodiscard]] bool IsRevived() const { return isRevived; }
    /// The player body, once the first run has made it.
    [[nodiscard]] MyPlayer* Player() const { return player.Get(); }
    /// Height of the next layer's base block.
    [[nodiscard]] float BlockYPos() const { return blocksDistance.y * static_cast<float>(numSpawnedLayers); }
    /// Height of the tallest block template, measured once.
    [[nodiscard]] float MaxBlockHeight();
    /// Size of the BounceBlockAzure template, measured once; it stands for a typical block.
    [[nodiscard]] engine::Vector2 BasicBlockSize();
    /// A fresh obstacle decision for the next layer (draws a random number on every read).
    [[nodiscard]] bool IsSpawnObstacle();
    /// The course of the run: the endless climb or the day's climb of its date.
    [[nodiscard]] const ReplayIdentity& Course() const { return course; }
    /// The recording of the current (or last ended) run.
    [[nodiscard]] const ReplayRecorder& Recorder() const { return recorder; }
    /// The run is a replay being watched.
    [[nodiscard]] bool Watching() const { return playback.Playing(); }
    /// The playback of the run being watched.
    [[nodiscard]] ReplayPlayback& Playback() { return playback; }
    /// The ghost of the current run, null when none shows.
    [[nodiscard]] GhostBody* Ghost() const { return ghost.Get(); }
    /// What was wrong with the endless catalogue (empty when it was usable); a faulty catalogue is
    /// replaced by a single BounceBlockAzure entry serving every role.
    [[nodiscard]] const std::string& CatalogueError() const { return catalogueError; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { StartGame(); }
    void Update() override;
    void OnDestroy() override;

    /// What the result popup showed for the run last ended, to show it again after a watch.
    struct ResultShown {
        int dist = 0;
        int maxDist = 0;  // the record before the run; the daily climb: the day's best after it
        int yesterday = 0;
        bool newBest = false;
        bool shown = false;
    };

    /// Makes the layers the view needs; a daily course draws them from a generator of its own, so
    /// nothing else drawing random numbers (bursts, shakes) changes it.
    void SpawnLayersOfCourse();
    /// Opens the result popup of the run last ended.
    void ShowResult(const ResultShown& result);
    /// Ends a watch: the buttons go back to the fingers and the bar goes.
    void EndWatch();
    /// Takes the replay handed over to be watched, if it is of an endless course.
    [[nodiscard]] std::optional<Replay> TakePending() const;
    void SpawnLayers();
    void SpawnALayer();
    engine::GameObject* SpawnABlock(BuildingBlockId blockId, bool isObstacle);
    void SetBaseBlockPos(engine::GameObject& block, BuildingBlockId blockId);
    void SetObstacleBlockPos(engine::GameObject& obstacleBlock, BuildingBlockId obstacleBlockId,
                             const engine::GameObject& baseBlock);
    [[nodiscard]] float CalculateBlockXPos(engine::GameObject& block, BuildingBlockId blockId, bool isBaseBlock,
                                           const engine::GameObject* prev);
    /// The kind's measured size (a block's whole tree); inline, as the course's checks read it for every block
    /// of every frame.
    [[nodiscard]] engine::Vector2 GetBlockSize(engine::GameObject& block, BuildingBlockId blockId) {
        const auto slot = static_cast<size_t>(blockId);
        if (slot < blockSizes.size() && blockSizes[slot]) return *blockSizes[slot];
        return MeasureBlockSize(block, blockId);
    }
    [[nodiscard]] engine::Vector2 MeasureBlockSize(engine::GameObject& block, BuildingBlockId blockId);
    void RemoveObscureBlocks();
    /// Puts every fall block that has dropped out of the view back at its resting place.
    void ReturnFallenBlocks();
    void SpawnPlayer();
    void Revive();
    /// Size of a template's sprites, from a copy built under an inactive holder (nothing wakes).
    [[nodiscard]] engine::Vector2 MeasureTemplate(const engine::Template& tmpl);
    /// The camera's world y, the centre of the view; false without a camera.
    [[nodiscard]] static bool GetCameraY(float& camY);
    /// The camera's world y and half the view's height (world units); false without a camera. Within
    /// Update, what it read first (nothing there moves the camera or resizes the view).
    [[nodiscard]] bool GetView(float& camY, float& halfHeight);

    std::vector<CourseBlock> listBlocks;  // creation order
    // First measured instance per kind, looked up several times a frame: a slot per kind, none for an unknown one.
    static constexpr size_t kBlockKinds = static_cast<size_t>(BuildingBlockId::RopeWin) + 1;
    std::array<std::optional<engine::Vector2>, kBlockKinds> blockSizes{};
    engine::Ref<MyPlayer> player;
    engine::Ref<engine::GameObject> prevBlock;  // base block of the layer made last
    int numSpawnedLayers = 0;
    bool isRevived = false;
    float maxBlockHeight = -1.0f;
    std::optional<engine::Vector2> basicBlockSize;
    // The view as GetView read it during this Update (`kept`), or nothing outside one.
    struct KeptView {
        bool kept = false;
        bool ok = false;  // there was a camera
        float camY = 0.0f;
        float halfHeight = 0.0f;
    } keptView;
    int playerDist = INT_MIN;
    int distAtFirstFall = INT_MIN;  // playerDist when the revive was taken: what a board counts of a revived run
    size_t ticksAtFirstFall = 0;    // the recording's ticks up to the body's first fall
    std::string catalogueError;     // why the authored catalogue was replaced, empty when it was not
    ReplayIdentity course = ReplayIdentity::Endless();
    engine::Random courseRandom;  // the daily course's own generator
    ReplayRecorder recorder;
    ReplayPlayback playback;
    engine::Ref<GhostBody> ghost;
    std::optional<Replay> lastRun;  // the run last ended, for the watch button
    ResultShown lastResult;
    bool watchLeft = false;  // the player left a watch: its pending report is not a result
};

}  // namespace game
