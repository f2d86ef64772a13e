/*
 * Keeps lists of enabled cameras, sprites, particle systems and overlays, and turns them into one
 * frame. Render() collects the drawable items, sorts them, and adds their triangles to a shared
 * batch that is flushed before the overlays draw straight through the renderer. Sprites, particle
 * systems and overlays take numbers from one rising counter, which settles ties in sorting. The
 * lists hold plain pointers, so a component must unregister before it goes away.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/IRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

constexpr Color kNoCameraClear{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kDebugLineHalfWidth = 1.0f;  // pixels: thin enough to see through, thick enough to see

// Edges count as inside: bounds that only touch the view still overlap it.
bool Overlaps(const Bounds& b, const Rect& view) {
    const Vector3 mn = b.Min(), mx = b.Max();
    return mx.x >= view.x && mn.x <= view.x + view.width && mx.y >= view.y && mn.y <= view.y + view.height;
}

}  // namespace

RenderSystem::~RenderSystem() = default;

// Swap-and-pop registry: each member remembers its slot, so leaving costs O(1).
template <class T>
void RenderSystem::AddToRegistry(std::vector<T*>& list, T& item) {
    // A slot of 0 or more means already listed; a second entry would leave one copy behind on
    // removal.
    if (item.registrySlot_ >= 0) return;
    item.registrySlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void RenderSystem::RemoveFromRegistry(std::vector<T*>& list, T& item) {
    const int slot = item.registrySlot_;
    // The slot is trusted only if the list really holds this item there, so removing an unlisted
    // item does nothing.
    if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[static_cast<size_t>(slot)] != &item) return;
    T* last = list.back();
    list[static_cast<size_t>(slot)] = last;
    last->registrySlot_ = slot;
    list.pop_back();
    // Must come last: when the item is itself the last entry, the line that updates the moved
    // entry's slot has just written to this same field.
    item.registrySlot_ = -1;
}

// ---------------------------------------------------------------- registration

void RenderSystem::AddOverlay(IOverlayDrawer* overlay) {
    if (overlay == nullptr) return;
    const bool present =
        std::any_of(overlays_.begin(), overlays_.end(), [&](const OverlayEntry& e) { return e.drawer == overlay; });
    if (!present) overlays_.push_back({overlay, nextOrder_++});
}

void RenderSystem::RemoveOverlay(IOverlayDrawer* overlay) {
    std::erase_if(overlays_, [&](const OverlayEntry& e) { return e.drawer == overlay; });
}

void RenderSystem::RegisterCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::UnregisterCamera(Camera& camera) {
    // Erasing shifts the later cameras down instead of swapping, which keeps the enable order that
    // MainCamera() depends on.
    std::erase(cameras_, &camera);
}

Camera* RenderSystem::MainCamera() const {
    for (Camera* c : cameras_) {
        if (c->isMain) return c;
    }
    return nullptr;
}

void RenderSystem::RegisterRenderer(SpriteRenderer& renderer) {
    // Swap-and-pop shuffles the list, so position cannot settle ties; this number can. It is taken
    // only when not yet listed, so a repeated call keeps the old place, while disabling and
    // enabling again moves the sprite behind its equals.
    if (renderer.registrySlot_ < 0) renderer.registryOrder_ = nextOrder_++;
    AddToRegistry(renderers_, renderer);
}

void RenderSystem::UnregisterRenderer(SpriteRenderer& renderer) {
    RemoveFromRegistry(renderers_, renderer);
}

void RenderSystem::RegisterParticles(ParticleSystem& particles) {
    if (particles.registrySlot_ < 0) particles.registryOrder_ = nextOrder_++;
    AddToRegistry(particleSystems_, particles);
}

void RenderSystem::UnregisterParticles(ParticleSystem& particles) {
    RemoveFromRegistry(particleSystems_, particles);
}

// ---------------------------------------------------------------- drawing

void RenderSystem::Render(IRenderer& renderer) {
    Camera* camera = MainCamera();
    renderer.BeginFrame(camera ? camera->backgroundColor : kNoCameraClear);
    renderer.SetClipRect(std::nullopt);  // an overlay may have left a clip set last frame
    drawnLastFrame_ = 0;
    // Without a main camera the world is skipped, but the frame is still cleared and the overlays
    // still draw.
    if (camera) {
        const int width = renderer.Width(), height = renderer.Height();
        const Rect view = camera->ViewRectFor(width, height);
        const Affine2D toSurface = camera->WorldToSurface(width, height);
        CollectVisible(view);
        // Order numbers are unique, so the result is the same every frame even though std::sort is
        // not stable.
        std::sort(drawList_.begin(), drawList_.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.order < b.order;
        });
        for (const DrawItem& item : drawList_) {
            // The target is an untyped pointer, so kind must match the type it was stored from in
            // CollectVisible().
            if (item.kind == ItemKind::Sprite) {
                DrawSprite(*static_cast<const SpriteRenderer*>(item.target), toSurface);
            } else {
                DrawParticles(*static_cast<const ParticleSystem*>(item.target), toSurface, view);
            }
        }
        drawnLastFrame_ = static_cast<int>(drawList_.size());
        // Added after the sorted items, so the lines lie on top of the world but beneath the
        // overlays.
        if (DebugDraw::Enabled()) DrawDebugLines(toSurface);
        // The batch has to go out before the overlays, which would otherwise end up under the
        // world.
        batch_.Flush(renderer);
    }
    DebugDraw::Clear();  // queued lines belong to this frame only
    // Keys may change between frames (a canvas re-ordered), so sort every time; ties keep add order.
    std::sort(overlays_.begin(), overlays_.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
        const int ka = a.drawer->OverlaySortKey(), kb = b.drawer->OverlaySortKey();
        return ka != kb ? ka < kb : a.order < b.order;
    });
    // The size is read again on each pass, so an overlay added during drawing is still reached,
    // unsorted, in this frame.
    for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i].drawer->DrawOverlay(renderer);
    renderer.EndFrame();
}

void RenderSystem::CollectVisible(const Rect& view) {
    drawList_.clear();
    for (SpriteRenderer* r : renderers_) {
        if (!r->sprite || r->sprite->shapes.empty() || r->color.a <= 0.0f) continue;
        const Vector2 size = r->DrawnSize();
        // Only an exact zero is dropped here; a negative size goes on to the bounds test.
        if (size.x == 0.0f || size.y == 0.0f) continue;
        if (!Overlaps(r->WorldBounds(), view)) continue;
        drawList_.push_back({r->sortingOrder, r->registryOrder_, ItemKind::Sprite, r});
    }
    for (ParticleSystem* p : particleSystems_) {
        // Systems are not tested against the view here. DrawParticles() culls particle by
        // particle, so a system wholly out of view still counts in DrawnLastFrame().
        if (p->particles_.empty()) continue;
        drawList_.push_back({p->sortingOrder, p->registryOrder_, ItemKind::Particles, p});
    }
}

void RenderSystem::DrawSprite(const SpriteRenderer& renderer, const Affine2D& worldToSurface) {
    // The right-hand map applies first: picture to world, then world to surface.
    const Affine2D toSurface = worldToSurface.Then(renderer.PictureToWorld());
    const Vector2 size = renderer.DrawnSize();
    const float grey = renderer.Grayscale();
    batch_.AddSprite(renderer.sprite->MeshAt(size, toSurface), toSurface, renderer.color, grey);
}

void RenderSystem::DrawDebugLines(const Affine2D& worldToSurface) {
    for (const DebugDraw::Line& line : DebugDraw::Lines()) {
        // Both ends are converted before the width is added, so lines keep the same pixel
        // thickness at any zoom.
        const Vector2 a = worldToSurface.Apply(line.from.XY()), b = worldToSurface.Apply(line.to.XY());
        const Vector2 d = b - a;
        const float length = d.Length();
        if (length <= 0.0f) continue;
        // The perpendicular scaled to the half width. From (0,0) to (10,0), d is (10,0) and n is
        // (0,1), giving a quad 2 pixels thick from y = 1 to y = -1.
        const Vector2 n = Vector2{-d.y, d.x} * (kDebugLineHalfWidth / length);
        batch_.AddQuad(a + n, b + n, b - n, a - n, line.color);
    }
}

void RenderSystem::DrawParticles(const ParticleSystem& particles, const Affine2D& worldToSurface, const Rect& view) {
    for (const ParticleSystem::Particle& p : particles.particles_) {
        const float size = particles.SizeOf(p);
        if (size <= 0.0f) continue;
        const float r = size * 0.5f;
        if (p.position.x + r < view.x || p.position.x - r > view.x + view.width || p.position.y + r < view.y ||
            p.position.y - r > view.y + view.height) {
            continue;
        }
        // Moves without turning or scaling, as the diameter is already passed to the batch as the
        // picture size.
        const Affine2D place{1.0f, 0.0f, 0.0f, 1.0f, p.position.x, p.position.y};
        batch_.Add(particles.shape, {size, size}, worldToSurface.Then(place), particles.ColorOf(p), 0.0f);
    }
}

}  // namespace engine
