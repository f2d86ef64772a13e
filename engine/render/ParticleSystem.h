#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Shape.h"

namespace engine {

/// A burst emitter: Play() throws `burstCount` particles out of the object's world position in
/// random directions; they fly in world space, fall, shrink and fade, and are drawn by the render
/// system at `sortingOrder`. Playing starts on its own at the first update after each enable when
/// `playOnAwake` is set, so the emitter is placed and configured first.
class ParticleSystem final : public Component {
public:
    /// A closed interval a value is drawn from uniformly.
    struct Range {
        float min = 0.0f;  ///< lowest value
        float max = 0.0f;  ///< highest value
    };
    /// One live particle, in world units.
    struct Particle {
        Vector2 position;       ///< world units
        Vector2 velocity;       ///< world units per second
        float age = 0.0f;       ///< seconds since birth
        float lifetime = 1.0f;  ///< seconds it lives
    };

    float duration = 1.0f;                     ///< seconds the effect lasts (the game destroys it afterwards)
    int burstCount = 16;                       ///< particles per Play()
    Range lifetime{0.4f, 0.8f};                ///< seconds each particle lives
    Range speed{2.0f, 5.0f};                   ///< initial speed, world units per second
    float sizeStart = 0.3f;                    ///< diameter at birth, world units
    float sizeEnd = 0.0f;                      ///< diameter at death
    Color colorStart{1.0f, 1.0f, 1.0f, 1.0f};  ///< colour at birth (times the shape's colour)
    Color colorEnd{1.0f, 1.0f, 1.0f, 0.0f};    ///< colour at death
    float gravity = 0.0f;                      ///< world units per second squared, downward positive
    Shape shape{.kind = ShapeKind::Ellipse};   ///< what each particle looks like (a unit picture)
    bool playOnAwake = true;                   ///< play by itself after each enable
    bool useRealtime = false;                  ///< runs on while the game time is paused
    int sortingOrder = 0;                      ///< higher draws later

    /// Restarts the effect: clears live particles and emits a fresh burst at the world position.
    void Play();
    /// Ends the effect at once: no particle is left to draw.
    void Stop();
    /// Playing within its duration, waiting to play, or with particles still alive.
    [[nodiscard]] bool IsAlive() const;
    /// Seconds since the last Play().
    [[nodiscard]] float Elapsed() const { return elapsed_; }
    /// The live particles.
    [[nodiscard]] const std::vector<Particle>& Particles() const { return particles_; }
    /// A particle's drawn diameter now.
    [[nodiscard]] float SizeOf(const Particle& p) const;
    /// A particle's colour now.
    [[nodiscard]] Color ColorOf(const Particle& p) const;

private:
    friend class RenderSystem;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Simulate(float dt);

    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;
    bool playing_ = false;
    bool playPending_ = false;
    int registrySlot_ = -1;
    uint64_t registryOrder_ = 0;
};

}  // namespace engine
