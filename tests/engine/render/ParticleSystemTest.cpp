/*
 * Runs a particle system through engine frames and checks when its burst appears, how particles
 * move and age, and when the effect counts as finished. The fixture adds the component and
 * configures it afterwards, which works because the automatic burst waits for the first update.
 * Tests therefore set their fields first, tick, and then inspect the particle list. An explicit
 * Play emits at once instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::Engine;
using engine::ParticleSystem;
using engine::Vector2;

class ParticleSystemTest : public ::testing::Test {
protected:
    Engine engine;
    ParticleSystem* fx = nullptr;

    void SetUp() override {
        engine::GameObject& obj = engine.CreateObject("fx");
        fx = &obj.AddComponent<ParticleSystem>();
        obj.transform().SetPosition({3.0f, -2.0f, 0.0f});  // placed after adding: the burst waits for the first update
        fx->burstCount = 12;
        fx->duration = 1.5f;
        fx->lifetime = {0.5f, 1.0f};
        // Equal ends of the range pin the speed, so the distance travelled can be predicted.
        fx->speed = {2.0f, 2.0f};
    }
};

TEST_F(ParticleSystemTest, BurstEmitsFromTheWorldPositionAndEveryParticleExpires) {
    EXPECT_TRUE(fx->IsAlive());  // waiting for its first update
    engine.Tick();
    ASSERT_EQ(fx->Particles().size(), 12u);
    int distinctDirections = 0;
    const Vector2 first = fx->Particles()[0].velocity;
    for (const ParticleSystem::Particle& p : fx->Particles()) {
        const Vector2 offset = p.position - Vector2{3.0f, -2.0f};
        // Particles already move in the frame that emits them: 2 units per second for one frame
        // from the object's position.
        EXPECT_NEAR(offset.Length(), 2.0f * engine.FixedDelta(), 1e-4f);
        EXPECT_NEAR(p.velocity.Length(), 2.0f, 1e-4f);
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
        // Compares against the first particle only, which is enough to show that the burst does
        // not all go one way.
        if ((p.velocity - first).Length() > 1e-3f) ++distinctDirections;
    }
    EXPECT_GT(distinctDirections, 0);

    // With the tick above this makes 62 frames, just over the longest lifetime of one second but
    // short of the 1.5 s duration.
    engine.Step(61);  // past the longest lifetime
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_TRUE(fx->IsAlive());  // still inside its duration
    // Now 92 frames, past the 90 that the duration lasts, so neither time nor particles keep the
    // effect alive.
    engine.Step(30);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleSystemTest, GravityPullsDownAndSizeAndColourFollowAge) {
    fx->speed = {0.0f, 0.0f};
    // After one second each particle is exactly halfway through its life, which gives 0.5 for
    // size, red and alpha.
    fx->lifetime = {2.0f, 2.0f};
    fx->gravity = 10.0f;
    fx->sizeStart = 1.0f;
    fx->sizeEnd = 0.0f;
    fx->colorStart = {1.0f, 0.0f, 0.0f, 1.0f};
    fx->colorEnd = {0.0f, 0.0f, 1.0f, 0.0f};
    engine.Step(60);
    ASSERT_EQ(fx->Particles().size(), 12u);
    const ParticleSystem::Particle& p = fx->Particles()[0];
    EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
    // The tolerance allows for frame-by-frame integration, which can differ from the exact curve
    // by about 10 / 60 / 2 = 0.083.
    EXPECT_NEAR(p.position.y, -2.0f - 5.0f, 0.15f);  // half g t^2 after one second
    EXPECT_NEAR(fx->SizeOf(p), 0.5f, 1e-3f);
    EXPECT_NEAR(fx->ColorOf(p).r, 0.5f, 1e-3f);
    EXPECT_NEAR(fx->ColorOf(p).a, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, GameTimePauseFreezesUnlessRealtime) {
    engine.Tick();
    ASSERT_FALSE(fx->Particles().empty());
    const float age = fx->Particles()[0].age;
    // Scaled time stands still while frames continue, so age must not change until the system
    // switches to real time.
    engine.SetTimeScale(0.0f);
    engine.Step(10);
    // Asserted again before indexing, because reading element 0 of an empty list is undefined.
    ASSERT_FALSE(fx->Particles().empty()) << "the pause ended the particles";
    EXPECT_FLOAT_EQ(fx->Particles()[0].age, age);
    fx->useRealtime = true;
    engine.Step(10);
    ASSERT_FALSE(fx->Particles().empty());
    EXPECT_GT(fx->Particles()[0].age, age);
}

TEST_F(ParticleSystemTest, StopPlayAndReEnable) {
    engine.Tick();
    fx->Stop();
    EXPECT_FALSE(fx->IsAlive());
    engine.Tick();
    EXPECT_TRUE(fx->Particles().empty());

    fx->burstCount = 40;  // more than reserved at Awake
    fx->Play();
    // No tick in between: Play fills the list immediately, and grows it beyond the earlier burst
    // size.
    EXPECT_EQ(fx->Particles().size(), 40u);
    fx->Play();  // restarts rather than piling up
    EXPECT_EQ(fx->Particles().size(), 40u);

    fx->gameObject().SetActive(false);
    // Deactivation clears the particles at once, without waiting for an update.
    EXPECT_TRUE(fx->Particles().empty());
    fx->gameObject().SetActive(true);
    engine.Tick();
    EXPECT_EQ(fx->Particles().size(), 40u);  // plays again after each enable

    fx->gameObject().SetActive(false);
    fx->gameObject().SetActive(true);
    fx->playOnAwake = false;  // read at the update, so configuring after enabling still counts
    // With playOnAwake off, the pending burst from re-enabling no longer counts as alive.
    EXPECT_FALSE(fx->IsAlive());
    engine.Tick();
    EXPECT_TRUE(fx->Particles().empty());
}

}  // namespace
