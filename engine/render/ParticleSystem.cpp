/*
 * Runs a particle burst from enable to disable. Enabling registers with the render system and
 * marks a play as pending; the next Update() turns that into Play() if playOnAwake is set, then
 * steps the particles through Simulate(). The render system reads the live list and asks SizeOf()
 * and ColorOf() for each look, both driven by the particle's age.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/Random.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

float Fraction(const ParticleSystem::Particle& p) {
    // A zero lifetime counts as fully aged, which avoids a division by zero. Age 0.2 of 0.8 gives
    // 0.25, so a size going from 0.3 to 0 is then 0.225.
    return p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
}

}  // namespace

void ParticleSystem::Awake() {
    // A negative count must be clamped before the cast, or it would become a huge size_t.
    particles_.reserve(static_cast<size_t>(std::max(burstCount, 0)));
}

void ParticleSystem::OnEnable() {
    playPending_ = true;  // the flag is read at the first update, after the game configured the emitter
    engine().render().RegisterParticles(*this);
}

void ParticleSystem::OnDisable() {
    Stop();
    engine().render().UnregisterParticles(*this);
}

void ParticleSystem::Play() {
    particles_.clear();
    const size_t count = static_cast<size_t>(std::max(burstCount, 0));
    if (particles_.capacity() < count) particles_.reserve(count);  // only when the burst grew after Awake
    playPending_ = false;
    playing_ = true;
    elapsed_ = 0.0f;
    const Vector3 origin = transform().Position();
    Random& rng = Random::Global();
    for (size_t i = 0; i < count; ++i) {
        const float angle = rng.Range(0.0f, 2.0f * kPi);
        const float v = rng.Range(speed.min, speed.max);
        Particle p;
        p.position = origin.XY();
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.lifetime = std::max(rng.Range(lifetime.min, lifetime.max), 0.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Stop() {
    particles_.clear();
    playing_ = false;
    playPending_ = false;
}

bool ParticleSystem::IsAlive() const {
    return (playPending_ && playOnAwake) || !particles_.empty() || (playing_ && elapsed_ < duration);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Lerp(sizeStart, sizeEnd, Fraction(p));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(colorStart, colorEnd, Fraction(p));
}

void ParticleSystem::Update() {
    if (playPending_) {
        playPending_ = false;
        if (playOnAwake) Play();
    }
    Simulate(useRealtime ? engine().UnscaledDeltaTime() : engine().DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_) return;
    elapsed_ += dt;
    // Tested before ageing, so playing ends on the update after the last particle dies.
    if (elapsed_ >= duration && particles_.empty()) playing_ = false;
    // Swap-and-pop removal: particle order does not matter, and nothing moves in memory twice.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The particle moved in has not been stepped yet, so i stays put and the next pass
            // handles it.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

}  // namespace engine
