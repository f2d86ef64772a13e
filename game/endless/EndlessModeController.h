#pragma once

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/data/BuildingBlockId.h"
#include "game/endless/ListEndlessBlockConfig.h"
#include "game/flow/IGameMode.h"
#include "game/gameplay/ListBlockConfig.h"
#include "game/gameplay/MyPlayer.h"
#include "game/util/ObjectPool.h"

namespace game {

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

    // --- the run (IGameMode and the popups' callbacks) ---
    /// Starts a run: a fresh course filled to the top of the view and the body above layer 0.
    void StartGame();
    /// The body died: a revive is offered once per run, afterwards the result is shown.
    void OnFail() override;
    /// Nothing: endless mode has no win.
    void OnSuccess() override {}
    /// Nothing: stars are neither counted nor sounded here.
    void OnCollectStar() override {}
    /// The reward was earned: the run's revive is spent and the body comes back.
    void OnRevive();
    /// Shows the result popup, stores a beaten record and posts the distance.
    void ShowResultPopup();
    /// Replay: the camera glides back behind the cover and a new run starts on arrival.
    void OnPlay();
    /// Home: back to the menu.
    void OnHome();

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
    /// What was wrong with the endless catalogue (empty when it was usable); a faulty catalogue is
    /// replaced by a single BounceBlockAzure entry serving every role.
    [[nodiscard]] const std::string& CatalogueError() const { return catalogueError; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { StartGame(); }
    void Update() override;

    void SpawnLayers();
    void SpawnALayer();
    engine::GameObject* SpawnABlock(BuildingBlockId blockId, bool isObstacle);
    void SetBaseBlockPos(engine::GameObject& block, BuildingBlockId blockId);
    void SetObstacleBlockPos(engine::GameObject& obstacleBlock, BuildingBlockId obstacleBlockId,
                             const engine::GameObject& baseBlock);
    [[nodiscard]] float CalculateBlockXPos(engine::GameObject& block, BuildingBlockId blockId, bool isBaseBlock,
                                           const engine::GameObject* prev);
    [[nodiscard]] engine::Vector2 GetBlockSize(engine::GameObject& block, BuildingBlockId blockId);
    void RemoveObscureBlocks();
    /// Puts every fall block that has dropped out of the view back at its resting place.
    void ReturnFallenBlocks();
    void SpawnPlayer();
    void Revive();
    /// Size of a template's sprites, from a copy built under an inactive holder (nothing wakes).
    [[nodiscard]] engine::Vector2 MeasureTemplate(const engine::Template& tmpl);
    /// The camera's world y, the centre of the view; false without a camera.
    [[nodiscard]] static bool GetCameraY(float& camY);

    std::vector<CourseBlock> listBlocks;                      // creation order
    std::map<BuildingBlockId, engine::Vector2> dicBlockSize;  // first measured instance per kind
    engine::Ref<MyPlayer> player;
    engine::Ref<engine::GameObject> prevBlock;  // base block of the layer made last
    int numSpawnedLayers = 0;
    bool isRevived = false;
    float maxBlockHeight = -1.0f;
    std::optional<engine::Vector2> basicBlockSize;
    int playerDist = INT_MIN;
    std::string catalogueError;  // why the authored catalogue was replaced, empty when it was not
};

}  // namespace game
