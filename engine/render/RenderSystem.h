#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shape.h"
#include "engine/render/ShapeBatch.h"

namespace engine {

class Engine;
class IRenderer;
class Camera;
class SpriteRenderer;
class ParticleSystem;

/// Something drawn after the world, in order of its sort key (UI canvases).
class IOverlayDrawer {
public:
    virtual ~IOverlayDrawer() = default;
    /// Lower keys draw first.
    [[nodiscard]] virtual int OverlaySortKey() const = 0;
    /// Draws through the renderer.
    virtual void DrawOverlay(IRenderer& renderer) = 0;
};

/// Cameras, sprite renderers and the drawing of a frame: the world through the main camera,
/// then every overlay. Components register themselves while enabled, so a frame never walks
/// the scene; the lists and the triangle batch keep their capacity, so a steady frame does not
/// allocate.
class RenderSystem {
public:
    explicit RenderSystem(Engine& engine) : engine_(&engine) {}
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Draws the scene through a renderer: clear to the main camera's background, the visible
    /// sprites and particles by sorting order (ties in the order they were enabled), the queued
    /// DebugDraw lines when switched on (then drops them), then overlays.
    void Render(IRenderer& renderer);
    /// Registers an overlay (not owned) until removed.
    void AddOverlay(IOverlayDrawer* overlay);
    /// Removes an overlay.
    void RemoveOverlay(IOverlayDrawer* overlay);

    /// The first enabled camera flagged isMain, in the order cameras were enabled, or null.
    [[nodiscard]] Camera* MainCamera() const;
    /// Sprite renderers and particle systems drawn by the last Render (after culling).
    [[nodiscard]] int DrawnLastFrame() const { return drawnLastFrame_; }
    /// Enabled sprite renderers.
    [[nodiscard]] size_t RendererCount() const { return renderers_.size(); }

private:
    friend class Camera;
    friend class SpriteRenderer;
    friend class ParticleSystem;

    enum class ItemKind : uint8_t { Sprite, Particles };
    struct DrawItem {
        int sortingOrder;
        uint64_t order;
        ItemKind kind;
        void* target;
    };
    struct OverlayEntry {
        IOverlayDrawer* drawer;
        uint64_t order;
    };

    template <class T>
    static void AddToRegistry(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveFromRegistry(std::vector<T*>& list, T& item);
    void RegisterCamera(Camera& camera);
    void UnregisterCamera(Camera& camera);
    void RegisterRenderer(SpriteRenderer& renderer);
    void UnregisterRenderer(SpriteRenderer& renderer);
    void RegisterParticles(ParticleSystem& particles);
    void UnregisterParticles(ParticleSystem& particles);

    void CollectVisible(const Rect& view);
    void DrawSprite(const SpriteRenderer& renderer, const Affine2D& worldToSurface);
    void DrawParticles(const ParticleSystem& particles, const Affine2D& worldToSurface, const Rect& view);
    void DrawDebugLines(const Affine2D& worldToSurface);

    Engine* engine_;
    std::vector<OverlayEntry> overlays_;
    std::vector<Camera*> cameras_;
    std::vector<SpriteRenderer*> renderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<DrawItem> drawList_;
    ShapeBatch batch_;
    uint64_t nextOrder_ = 1;
    int drawnLastFrame_ = 0;
};

}  // namespace engine
