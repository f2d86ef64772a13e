#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

// Counts every allocation made through the global operator new while counting is switched on.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// These are the program's replacement allocation functions, so new and delete meet in malloc
// and free on purpose; the compiler's mismatch check does not apply to them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

/// Moves up and down, so colliders and transforms change every frame.
class Bob : public engine::Component {
public:
    float phase = 0.0f;

private:
    void Update() override {
        phase += engine().DeltaTime();
        transform().SetLocalPosition({transform().LocalPosition().x, std::sin(phase) * 3.0f, 0.0f});
    }
};

/// Waits in a loop of frames and seconds, like a game's routines do.
class Waiter : public engine::Component {
public:
    int wakes = 0;

private:
    void Start() override { StartRoutine(Loop()); }
    engine::Routine Loop() {
        for (;;) {
            co_await engine::WaitFrames{2};
            co_await engine::WaitSeconds{0.05f};
            ++wakes;
        }
    }
};

/// Counts contacts.
class ContactCounter : public engine::Component {
public:
    int contacts = 0;

private:
    void OnTriggerEnter2D(engine::Collider2D&) override { ++contacts; }
};

TEST(SteadyFrame, AHundredFramesAllocateNothing) {
    engine::Engine engine;
    engine::GameObject& cam = engine.CreateObject("Camera");
    cam.AddComponent<engine::Camera>().orthographicSize = 8.0f;
    auto sprite = engine::Sprite::FromShape("box", {1.0f, 0.5f}, engine::ShapeKind::RoundedRect);
    for (int i = 0; i < 200; ++i) {
        engine::GameObject& obj = engine.CreateObject("block");
        obj.transform().SetLocalPosition({static_cast<float>(i % 9) - 4.0f, static_cast<float>(i) * 0.3f, 0.0f});
        obj.AddComponent<engine::SpriteRenderer>().sprite = sprite;
        if (i % 2 == 0) {
            obj.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 0.5f});
        } else {
            obj.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
        }
        if (i % 5 == 0) obj.AddComponent<Bob>().phase = static_cast<float>(i);
    }
    engine::GameObject& body = engine.CreateObject("body");
    auto& reporter = body.AddComponent<engine::CircleCollider2D>();
    reporter.SetRadius(0.4f);
    reporter.SetReportsContacts(true);
    auto& counter = body.AddComponent<ContactCounter>();
    body.AddComponent<Bob>();
    auto& waiter = body.AddComponent<Waiter>();
    engine::GameObject& fx = engine.CreateObject("fx");
    auto& particles = fx.AddComponent<engine::ParticleSystem>();
    particles.duration = 100.0f;
    particles.lifetime = {50.0f, 60.0f};
    engine::Tweens::Move(&fx, {0.0f, 100.0f, 0.0f}, 1000.0f).SetEase(engine::Ease::InOutSine);
    engine.Step(30);  // warm-up: first frames grow buffers to their steady size

    g_allocations = 0;
    g_counting = true;
    engine.Step(100);
    g_counting = false;

    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(waiter.wakes, 5);      // the routines really ran    // the routines really ran
    EXPECT_GT(counter.contacts, 0);  // and so did the trigger pass

    // The counter itself sees an allocation, so the zero above means something.
    g_allocations = 0;
    g_counting = true;
    auto* probe = new std::vector<int>(8);
    g_counting = false;
    delete probe;
    EXPECT_GE(g_allocations.load(), 2);
}

}  // namespace
