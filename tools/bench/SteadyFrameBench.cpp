#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "tools/bench/AllocationCounter.h"

namespace {

/// Moves up and down, so colliders, transforms and drawn positions change every frame.
class Bob final : public engine::Component {
public:
    float phase = 0.0f;

private:
    void Update() override {
        phase += engine().DeltaTime();
        transform().SetLocalPosition({transform().LocalPosition().x, std::sin(phase) * 3.0f, 0.0f});
    }
};

/// Waits in a loop of frames and seconds, like a game's routines do.
class Waiter final : public engine::Component {
    void Start() override { StartRoutine(Loop()); }
    engine::Routine Loop() {
        for (;;) {
            co_await engine::WaitFrames{2};
            co_await engine::WaitSeconds{0.05f};
        }
    }
};

/// Takes the triangles and draws nothing.
class DiscardingRenderer final : public engine::IRenderer {
public:
    [[nodiscard]] int Width() const override { return 540; }
    [[nodiscard]] int Height() const override { return 960; }
    void BeginFrame(engine::Color) override {}
    void DrawTriangles(const engine::Vertex*, int, const int*, int) override {}
    void DrawText(std::string_view, engine::Vector2, float, engine::Color, engine::TextAnchor, bool) override {}
    [[nodiscard]] engine::Vector2 MeasureText(std::string_view, float size, bool) override { return {size, size}; }
    void SetClipRect(const std::optional<engine::Rect>&) override {}
    void EndFrame() override {}
    bool SavePng(const std::string&) override { return false; }
};

// The engine's own steady frame, drawn: 200 sprites with colliders, some bobbing, a contact-
// reporting body, waiting routines, a tween and a particle burst. Once its buffers have grown it
// should allocate nothing at all.
void BM_SteadyFrame200Sprites(benchmark::State& state) {
    auto engine = std::make_unique<engine::Engine>();
    engine->CreateObject("Camera").AddComponent<engine::Camera>().orthographicSize = 8.0f;
    const auto sprite = engine::Sprite::FromShape("box", {1.0f, 0.5f}, engine::ShapeKind::RoundedRect);
    for (int i = 0; i < 200; ++i) {
        engine::GameObject& obj = engine->CreateObject("block");
        obj.transform().SetLocalPosition({static_cast<float>(i % 9) - 4.0f, static_cast<float>(i) * 0.3f, 0.0f});
        obj.AddComponent<engine::SpriteRenderer>().sprite = sprite;
        if (i % 2 == 0) {
            obj.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 0.5f});
        } else {
            obj.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
        }
        if (i % 5 == 0) obj.AddComponent<Bob>().phase = static_cast<float>(i);
    }
    engine::GameObject& body = engine->CreateObject("body");
    auto& reporter = body.AddComponent<engine::CircleCollider2D>();
    reporter.SetRadius(0.4f);
    reporter.SetReportsContacts(true);
    body.AddComponent<Bob>();
    body.AddComponent<Waiter>();
    engine::GameObject& fx = engine->CreateObject("fx");
    auto& particles = fx.AddComponent<engine::ParticleSystem>();
    particles.duration = 1000.0f;
    particles.lifetime = {500.0f, 600.0f};
    engine::Tweens::Move(&fx, {0.0f, 100.0f, 0.0f}, 100000.0f);
    DiscardingRenderer renderer;
    for (int i = 0; i < 2000; ++i) {  // a few bob cycles: every buffer grows to its steady size
        engine->Tick();
        engine->Render(renderer);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine->Tick();
        engine->Render(renderer);
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrame200Sprites)->Unit(benchmark::kMicrosecond)->Iterations(100000);

}  // namespace
