/*
 * Times a whole frame and, separately, the trigger pass alone, over the same seeded scene. Each
 * benchmark function builds a fresh scene and steps it before its loop, so setup stays out of the
 * timing. Ticking moves the swaying boxes and the climbing body; the pass benchmark never ticks
 * inside its loop, so there they stay where the warm-up left them.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace {

constexpr int kColliderCount = 500;
constexpr float kAreaWidth = 6.0f;
constexpr float kAreaHeight = 250.0f;

/// Sways its object sideways a little every frame.
class Sway final : public engine::Component {
public:
    explicit Sway(float phase) : phase_(phase) {}

private:
    void Update() override {
        phase_ += 0.05f;
        engine::Vector3 p = transform().LocalPosition();
        // The steps add up to a swing about 0.8 wide over some 126 frames (2 pi / 0.05), so the
        // object returns instead of drifting away.
        p.x += 0.02f * std::sin(phase_);
        transform().SetLocalPosition(p);
    }
    float phase_;
};

/// Climbs through the area and wraps back to the bottom, counting the contacts it makes.
class Climber final : public engine::Component {
public:
    int64_t contacts = 0;

private:
    void Update() override {
        engine::Vector3 p = transform().LocalPosition();
        // At 0.1 a frame, one lap of the area takes about 2,500 frames.
        p.y = p.y > kAreaHeight ? 0.0f : p.y + 0.1f;
        transform().SetLocalPosition(p);
    }
    void OnTriggerEnter2D(engine::Collider2D& /*other*/) override { ++contacts; }
};

/// 500 active colliders (boxes and circles) over a tall area, a few of them swaying, and one
/// contact-reporting body climbing through them.
struct PhysicsScene {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    Climber* climber = nullptr;

    PhysicsScene() {
        uint32_t seed = 12345u;
        const auto next = [&seed] {
            // Unsigned overflow wraps by definition, and the top 24 bits over 2^24 fit a float
            // exactly, giving [0, 1).
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kColliderCount; ++i) {
            engine::GameObject& obj = engine->CreateObject("item");
            // Braces fix the order of the draws, x before y; adding or dropping a draw changes the
            // layout of all later objects.
            obj.transform().SetPosition({(next() - 0.5f) * kAreaWidth, next() * kAreaHeight, 0.0f});
            obj.transform().SetLocalRotation(next() * 90.0f);
            if (i % 2 == 0) {
                obj.AddComponent<engine::BoxCollider2D>(engine::Vector2{0.3f + next() * 0.5f, 0.3f + next() * 0.5f});
            } else {
                obj.AddComponent<engine::CircleCollider2D>(0.15f + next() * 0.3f);
            }
            // Ten objects sway (i = 0, 50, ... 450), all of them boxes because those indices are
            // even.
            if (i % 50 == 0) obj.AddComponent<Sway>(next() * 6.0f);
        }
        engine::GameObject& body = engine->CreateObject("body");
        auto& collider = body.AddComponent<engine::CircleCollider2D>(0.4f);
        collider.SetReportsContacts(true);
        climber = &body.AddComponent<Climber>();
        engine->Step(120);  // past Start and the first placement of every proxy
    }
};

void BM_Frame500Colliders(benchmark::State& state) {
    PhysicsScene scene;
    for (auto _ : state) scene.engine->Tick();
    state.counters["colliders"] = static_cast<double>(scene.engine->physics().ColliderCount());
    // A running total that includes any warm-up contacts, not a rate per frame.
    state.counters["contacts"] = static_cast<double>(scene.climber->contacts);
}
BENCHMARK(BM_Frame500Colliders);

void BM_TriggerPass500(benchmark::State& state) {
    PhysicsScene scene;
    engine::Physics2D& physics = scene.engine->physics();
    for (auto _ : state) physics.RunTriggerPass();
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_TriggerPass500);

}  // namespace
