#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/data/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/content/ModeTable.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/EndlessModeController.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyPlayer.h"
#include "tools/bench/AllocationCounter.h"

namespace {

/// Takes the frame's triangles and text and draws nothing: the cost measured is the engine's own
/// (culling, sorting, building the triangles), not a rasteriser's.
class NullRenderer final : public engine::IRenderer {
public:
    [[nodiscard]] int Width() const override { return 540; }
    [[nodiscard]] int Height() const override { return 960; }
    void BeginFrame(engine::Color) override {}
    void DrawTriangles(const engine::Vertex*, int vertexCount, const int*, int indexCount) override {
        vertices += vertexCount;
        triangles += indexCount / 3;
    }
    void DrawText(std::string_view, engine::Vector2, float, engine::Color, engine::TextAnchor, bool) override {}
    [[nodiscard]] engine::Vector2 MeasureText(std::string_view utf8, float pixelSize, bool) override {
        return {static_cast<float>(utf8.size()) * pixelSize * 0.5f, pixelSize};
    }
    void SetClipRect(const std::optional<engine::Rect>&) override {}
    void EndFrame() override {}
    bool SavePng(const std::string&) override { return false; }
    long long vertices = 0;
    long long triangles = 0;
};

/// The view climbs this far each frame, about the pace of a good run (a layer per bounce).
constexpr float kClimbPerFrame = 0.025f;
/// Frames measured at each height: both climb the same 200 m, so the mix of blocks drawn (which
/// dominates a frame) averages out the same way.
constexpr int kMeasuredFrames = 8000;
/// The course of the runs measured from the bottom.
constexpr uint64_t kCourseSeed = 77;

/// An endless run in the real game, the view first climbed to a given height a layer at a time
/// (the course made and cleared, the walls grown, as in a long run). Each measured frame then
/// climbs the view a little further with the body carried along just above the lower part of the
/// view, so both heights are measured over the same kind of frames and over many different
/// stretches of course. The body plays as a decoration (no deaths, no camera glides of its own).
struct EndlessRun {
    std::unique_ptr<engine::MemorySettingsStore> settings = std::make_unique<engine::MemorySettingsStore>();
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::vector<game::CfgGameModePrefab> savedTable = game::ModeTable();
    game::EndlessModeController* controller = nullptr;
    game::MyPlayer* body = nullptr;
    NullRenderer renderer;
    engine::IRenderer* target = &renderer;  // what frames are drawn through
    float cameraY = 0.0f;

    /// Climbs the view to `climbMetres`; with `restart` a new run then starts from the bottom, on
    /// the same course every time (the generator is reseeded), as a replay after that climb.
    EndlessRun(float climbMetres, bool restart) {
        engine::Random::Global().Seed(2000);
        engine->SetSettings(settings.get());
        game::GameConfig config;
        config.adsOffline = true;  // no interstitial covers the run
        game::SetUpGame(*engine, config);
        game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
        for (int i = 0; i < 10 && !(controller && controller->Player()); ++i) {
            engine->Tick();
            controller = game::EndlessBot::FindController();
        }
        if (!controller || !controller->Player()) return;
        body = controller->Player();
        body->inMenu = true;
        const float dy = controller->blocksDistance.y;
        for (; cameraY < climbMetres; cameraY += dy) {
            Place(cameraY);
            engine->Tick();
        }
        cameraY = climbMetres;
        if (restart) {
            cameraY = 0.0f;
            Place(cameraY);
            engine::Random::Global().Seed(kCourseSeed);
            controller->StartGame();
        }
        for (int i = 0; i < 120; ++i) Frame();  // every new block's Start, the first shots
    }
    ~EndlessRun() {
        if (engine) engine->ui().SetMeasureRenderer(nullptr);
        game::ModeTable() = savedTable;
    }
    EndlessRun(const EndlessRun&) = delete;
    EndlessRun& operator=(const EndlessRun&) = delete;

    /// The view's centre at `y`, the body a little above its lower part, as while climbing.
    void Place(float y) {
        game::MyCamera::Instance->SetYPos(y);
        body->transform().SetPosition({0.0f, y - 3.0f, 0.0f});
        body->ResetPlayer();
    }
    void Frame() {
        cameraY += kClimbPerFrame;
        Place(cameraY);
        engine->Tick();
        engine->Render(*target);
    }
};

void RunFrames(benchmark::State& state, float climbMetres, bool restart) {
    EndlessRun run(climbMetres, restart);
    if (!run.body) {
        state.SkipWithError("the endless run did not start");
        return;
    }
    const float from = run.cameraY;
    const long long verticesBefore = run.renderer.vertices, trianglesBefore = run.renderer.triangles;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) run.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocsPerFrame"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames;
    state.counters["vertices"] = static_cast<double>(run.renderer.vertices - verticesBefore) / frames;
    state.counters["triangles"] = static_cast<double>(run.renderer.triangles - trianglesBefore) / frames;
    state.counters["fromMetres"] = std::floor(from);
    state.counters["climbedMetres"] = std::floor(run.cameraY - from);
    state.counters["colliders"] = static_cast<double>(run.engine->physics().ColliderCount());
    state.counters["pooled"] = static_cast<double>(run.controller->poolBlocks->InstanceCount());
}

// The first frames of a run drawn through the headless backend's software rasteriser, so the
// backend's share (converting the triangles, filling pixels, text) is measured too.
void BM_EndlessFrameStartRasterised(benchmark::State& state) {
    EndlessRun run(0.0f, true);
    backends::HeadlessRenderer raster(540, 960);
    if (!run.body || !raster.Valid()) {
        state.SkipWithError("the endless run did not start");
        return;
    }
    run.engine->SetScreenSize(raster.Width(), raster.Height());
    run.target = &raster;
    for (int i = 0; i < 30; ++i) run.Frame();  // every text line rasterised once
    for (auto _ : state) run.Frame();
    run.engine->ui().SetMeasureRenderer(nullptr);  // the rasteriser goes first
}
BENCHMARK(BM_EndlessFrameStartRasterised)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The first 200 m of a run.
void BM_EndlessFrameStart(benchmark::State& state) {
    RunFrames(state, 0.0f, true);
}
BENCHMARK(BM_EndlessFrameStart)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// 200 m from 2,000 m up: every layer has its full obstacle chance by then, so more hazards are drawn.
void BM_EndlessFrameAt2000m(benchmark::State& state) {
    RunFrames(state, 2000.0f, false);
}
BENCHMARK(BM_EndlessFrameAt2000m)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// The same first 200 m as BM_EndlessFrameStart, replayed after a 2,000 m climb: the same course
// and frames, with everything the climb left behind (a 2,000 m wall stack, a warm block pool).
void BM_EndlessFrameReplayAfter2000m(benchmark::State& state) {
    RunFrames(state, 2000.0f, true);
}
BENCHMARK(BM_EndlessFrameReplayAfter2000m)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

}  // namespace
