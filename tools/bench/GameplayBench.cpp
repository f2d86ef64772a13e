#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/physics/Physics2D.h"
#include "game/GameSetup.h"
#include "game/content/ModeTable.h"
#include "game/content/base/Blocks.h"
#include "game/content/base/Player.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInput.h"
#include "game/gameplay/UserInputButton.h"
#include "game/util/ObjectPool.h"
#include "game/util/PoolsManager.h"
#include "tools/bench/AllocationCounter.h"

namespace {

using engine::GameObject;
using Id = game::BuildingBlockId;

/// A mode that builds nothing: the bench lays out its own level.
class BenchMode final : public engine::Component, public game::IGameMode {
public:
    void OnFail() override { ++fails; }
    void OnSuccess() override {}
    void OnCollectStar() override {}
    int fails = 0;
};

const engine::Template kBenchMode("BenchMode", [](GameObject& root) { root.AddComponent<BenchMode>(); });

constexpr int kBlockCount = 60;
constexpr int kPatternFrames = 120;  // two taps each way per two seconds

/// The real gameplay scene with a climbing column of 60 blocks of every kind (four turrets
/// firing across the view above the body) and the body bouncing on its platform at the bottom,
/// steered by taps on the thumb buttons.
struct GameplayScene {
    std::unique_ptr<engine::MemorySettingsStore> settings = std::make_unique<engine::MemorySettingsStore>();
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::vector<game::CfgGameModePrefab> savedTable = game::ModeTable();
    game::MyPlayer* player = nullptr;
    game::UserInputButton* left = nullptr;
    game::UserInputButton* right = nullptr;
    engine::PointerEventData finger;

    GameplayScene() {
        engine->SetSettings(settings.get());
        game::ModeTable() = {{game::GameMode::Normal, &kBenchMode}};
        game::SetUpGame(*engine, {});
        game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
        engine->Step(2);
        BuildLevel();
        left = game::UserInput::Instance->btnLeft.Get();
        right = game::UserInput::Instance->btnRight.Get();
        engine->Step(240);  // past every Start, the camera's first glides and the first shots
    }
    ~GameplayScene() { game::ModeTable() = savedTable; }
    GameplayScene(const GameplayScene&) = delete;
    GameplayScene& operator=(const GameplayScene&) = delete;

    GameObject& Place(Id id, float x, float y, float rotation = 0.0f) {
        GameObject& block = engine->Instantiate(*game::PlayableBlocks().GetBlock(id), nullptr);
        block.transform().SetPosition({x, y, 0.0f});
        block.transform().SetLocalRotation(rotation);
        return block;
    }

    void BuildLevel() {
        Place(Id::BounceBlockAzure, 0.0f, 0.0f);  // the body's platform
        // Four turrets in view, well above the body's apex, firing across the field.
        Place(Id::Turret, -3.2f, 6.0f);
        Place(Id::Turret, 3.2f, 7.5f, 180.0f);
        Place(Id::Turret, -3.2f, 9.0f);
        Place(Id::Turret, 3.2f, 10.5f, 180.0f);
        // The rest climbs above in rows of the other kinds, in turn.
        const Id others[] = {Id::BounceBlockAzure,
                             Id::BounceBlockGreen,
                             Id::DestroyBlockRect,
                             Id::DestroyBlockCircle,
                             Id::FallBlock,
                             Id::RopeLineBounce,
                             Id::RopeLineDestroyH,
                             Id::RopeLineDestroyV,
                             Id::RopeCircleBounce_1,
                             Id::RopeCircleBounce_2,
                             Id::RopeCircleFall,
                             Id::RopeCircleNoCenter,
                             Id::Star,
                             Id::RopeWin};
        constexpr int kOthers = sizeof(others) / sizeof(others[0]);
        for (int i = 0; i < kBlockCount - 5; ++i) {
            const float x = (i % 2 == 0) ? -1.9f : 1.9f;
            Place(others[i % kOthers], x, 6.5f + 2.2f * static_cast<float>(i / 2));
        }
        GameObject& body = engine->Instantiate(game::PlayerTemplate(), nullptr);
        body.transform().SetPosition({0.0f, 2.0f, 0.0f});
        player = body.GetComponent<game::MyPlayer>();
    }

    /// One tick, with the thumbs tapping right then left in a fixed rhythm.
    void Tick(int64_t frame) {
        const int f = static_cast<int>(frame % kPatternFrames);
        if (f == 0) right->OnPointerDown(finger);
        if (f == 3) right->OnPointerUp(finger);
        if (f == 60) left->OnPointerDown(finger);
        if (f == 63) left->OnPointerUp(finger);
        engine->Tick();
    }

    [[nodiscard]] bool BodyAlive() const { return player->gameObject().ActiveSelf(); }
};

void BM_GameplayFrame60Blocks(benchmark::State& state) {
    GameplayScene scene;
    int64_t frame = 0;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) scene.Tick(frame++);
    state.counters["allocsPerFrame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    if (!scene.BodyAlive()) state.SkipWithError("the body died during the run");
    const game::ObjectPool* bullets = game::PoolsManager::Instance->turretBulletPool.Get();
    state.counters["bullets"] = static_cast<double>(bullets ? bullets->InstanceCount() : 0);
    state.counters["colliders"] = static_cast<double>(scene.engine->physics().ColliderCount());
}
BENCHMARK(BM_GameplayFrame60Blocks)->Unit(benchmark::kMicrosecond);

}  // namespace
