#include "game/content/base/Effects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/base/DrawingLayers.h"
#include "game/gameplay/ParticlesSelfDestroy.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"

namespace game {

namespace {

using engine::Color;
using engine::ParticleSystem;
namespace pal = palette;

/// One layer of an effect: a burst of one particle shape.
struct BurstLayer {
    int count = 12;
    ParticleSystem::Range lifetime{0.4f, 0.7f};  // seconds
    ParticleSystem::Range speed{2.0f, 5.0f};     // world units per second
    float sizeStart = 0.3f;                      // world units
    float sizeEnd = 0.0f;
    Color colorStart;
    Color colorEnd;
    float gravity = 0.0f;        // downward positive; negative floats up
    sprites::SpritePtr picture;  // its brightest layer is the particle; none draws a thin ring
};

/// The picture's brightest layer, as the unit shape a particle is drawn with.
engine::Shape ParticleShape(const sprites::SpritePtr& picture) {
    if (!picture || picture->shapes.empty()) {
        engine::Shape ring;
        ring.kind = engine::ShapeKind::EllipseOutline;
        ring.thickness = 0.12f;
        return ring;
    }
    // Both particle pictures put their solid white body in the second layer.
    engine::Shape shape = picture->shapes[std::min<size_t>(1, picture->shapes.size() - 1)];
    shape.center = {0.0f, 0.0f};
    shape.size = {1.0f, 1.0f};
    return shape;
}

void Configure(ParticleSystem& ps, const BurstLayer& layer, float duration) {
    ps.duration = duration;
    ps.burstCount = layer.count;
    ps.lifetime = layer.lifetime;
    ps.speed = layer.speed;
    ps.sizeStart = layer.sizeStart;
    ps.sizeEnd = layer.sizeEnd;
    ps.colorStart = layer.colorStart;
    ps.colorEnd = layer.colorEnd;
    ps.gravity = layer.gravity;
    ps.shape = ParticleShape(layer.picture);
    ps.sortingOrder = drawing::kEffects;
}

/// An effect object: the first layer on the root (its duration is how long the object lives, so
/// it outlasts every particle), the others on children; the root removes itself afterwards.
void BuildEffect(engine::GameObject& root, const std::vector<BurstLayer>& layers) {
    float duration = 0.0f;
    for (const BurstLayer& layer : layers) duration = std::max(duration, layer.lifetime.max);
    for (size_t i = 0; i < layers.size(); ++i) {
        engine::GameObject& host =
            i == 0 ? root : root.engine().CreateObject("Layer" + std::to_string(i), &root.transform());
        Configure(host.AddComponent<ParticleSystem>(), layers[i], duration);
    }
    root.AddComponent<ParticlesSelfDestroy>();
}

/// A ring that swells and fades in place: the "pop" at the heart of a burst.
BurstLayer Pop(Color color, float size) {
    return {1, {0.24f, 0.24f}, {0.0f, 0.0f}, size * 0.25f, size, color, color.WithAlpha(0.0f), 0.0f, nullptr};
}

}  // namespace

const engine::Template& PlayerBurstEffect() {
    static const engine::Template effect("PlayerBurst", [](engine::GameObject& root) {
        BuildEffect(root, {
                              {16,
                               {0.35f, 0.65f},
                               {2.5f, 5.5f},
                               0.36f,
                               0.06f,
                               pal::kAccent,
                               pal::kHot.WithAlpha(0.0f),
                               5.0f,
                               sprites::Burst()},
                              {18,
                               {0.4f, 0.8f},
                               {1.0f, 4.0f},
                               0.2f,
                               0.0f,
                               pal::kHot,
                               pal::kDanger.WithAlpha(0.0f),
                               7.0f,
                               sprites::Particle()},
                              Pop(pal::kAccentLight, 1.4f),
                          });
    });
    return effect;
}

const engine::Template& BouncePuffEffect() {
    static const engine::Template effect("BouncePuff", [](engine::GameObject& root) {
        // Soft and brief: it must read at every bounce without hiding the block.
        BuildEffect(root, {
                              {10,
                               {0.24f, 0.4f},
                               {1.2f, 2.8f},
                               0.26f,
                               0.05f,
                               pal::kBlueLight.WithAlpha(0.85f),
                               pal::kText.WithAlpha(0.0f),
                               -2.0f,
                               sprites::Particle()},
                              Pop(pal::kText.WithAlpha(0.6f), 1.0f),
                          });
    });
    return effect;
}

const engine::Template& FallCrumbleEffect() {
    static const engine::Template effect("FallCrumble", [](engine::GameObject& root) {
        BuildEffect(root, {
                              {10,
                               {0.4f, 0.7f},
                               {0.6f, 2.2f},
                               0.16f,
                               0.05f,
                               pal::kAmberLight,
                               pal::kAmberDark.WithAlpha(0.0f),
                               9.0f,
                               sprites::Particle()},
                              {6,
                               {0.3f, 0.5f},
                               {0.4f, 1.4f},
                               0.24f,
                               0.08f,
                               pal::kAmber,
                               pal::kAmberCrack.WithAlpha(0.0f),
                               7.0f,
                               sprites::Burst()},
                          });
    });
    return effect;
}

const engine::Template& StarCollectEffect() {
    static const engine::Template effect("StarCollect", [](engine::GameObject& root) {
        // A big golden pop: a star is the best moment of a bounce.
        BuildEffect(root, {
                              {14,
                               {0.4f, 0.7f},
                               {2.0f, 4.8f},
                               0.42f,
                               0.06f,
                               pal::kAccentLight,
                               pal::kAccent.WithAlpha(0.0f),
                               -2.0f,
                               sprites::Burst()},
                              {12,
                               {0.35f, 0.6f},
                               {1.0f, 2.8f},
                               0.2f,
                               0.0f,
                               pal::kText,
                               pal::kAccentLight.WithAlpha(0.0f),
                               -1.0f,
                               sprites::Particle()},
                              Pop(pal::kAccent, 1.7f),
                              Pop(pal::kText.WithAlpha(0.8f), 1.1f),
                          });
    });
    return effect;
}

const engine::Template& RopeSnapEffect() {
    static const engine::Template effect("RopeSnap", [](engine::GameObject& root) {
        // Confetti in the game's bright colours, falling as it fades.
        std::vector<BurstLayer> layers;
        const Color colors[] = {pal::kAccent, pal::kGo, pal::kBlue, pal::kDanger, pal::kViolet};
        for (const Color c : colors) {
            const bool spark = layers.size() % 2 == 0;
            layers.push_back({9,
                              {0.6f, 1.0f},
                              {2.0f, 6.0f},
                              spark ? 0.28f : 0.15f,
                              0.06f,
                              c,
                              c.WithAlpha(0.0f),
                              6.0f,
                              spark ? sprites::Burst() : sprites::Particle()});
        }
        layers.push_back(Pop(pal::kAccentLight, 2.2f));
        BuildEffect(root, layers);
    });
    return effect;
}

}  // namespace game
