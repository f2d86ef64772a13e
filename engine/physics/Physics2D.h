#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxList.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Engine;

/// Trigger colliders, their contact events and point/ray queries. Active colliders sit in a flat
/// list with their bounding boxes side by side (a game's few hundred colliders are searched
/// faster that way than a tree is kept up to date); each frame the trigger pass refreshes the
/// ones that moved or whose offset or size was set (their transforms list themselves when they go
/// stale, the setters list them too, so the others are not looked at), finds the overlaps of every contact-reporting
/// collider that began since the last pass and delivers them.
/// Queries mask colliders by their object's layer (bit n for layer n) and see the transforms as
/// they are at the call. Hits of equal distance come in the order the colliders were registered.
class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// Finds overlaps that began this frame and delivers them (called by the engine each frame).
    void RunTriggerPass();
    /// Brings every collider's shape and tree entry up to date with its transform.
    void SyncTransforms();

    /// The earliest registered collider containing the point, or null.
    [[nodiscard]] Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);
    /// Every collider containing the point, in registration order; returns how many (`out` is replaced).
    size_t OverlapPointAll(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out);
    /// The nearest collider along a ray; a zero direction (or distance) finds those containing the origin.
    [[nodiscard]] std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float maxDistance,
                                                      uint32_t layerMask = kAllLayers);
    /// Every collider along a ray, nearest first; returns how many (`out` is replaced).
    size_t RaycastAll(Vector2 origin, Vector2 direction, float maxDistance, uint32_t layerMask,
                      std::vector<RaycastHit2D>& out);

    /// Number of registered (active and enabled) colliders.
    [[nodiscard]] size_t ColliderCount() const { return colliders_.size(); }

private:
    friend class Collider2D;
    struct PendingContact {
        Ref<Collider2D> reporter;
        Ref<Collider2D> other;
        uint64_t reporterSerial;
        uint64_t otherSerial;
    };

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Refresh(Collider2D& collider);
    /// Lists the collider's transform as moved, so the next sync rebuilds its shape.
    void MarkChanged(Collider2D& collider);
    /// Adds the collider to reporters_ or takes it off, after its reporting setting changed.
    void ReportingChanged(Collider2D& collider);
    /// Takes the collider off its object's list, and the object off moved_ once it has no collider left.
    void Unlink(Collider2D& collider);
    void SyncAll();
    void CollectContacts(Collider2D& reporter);
    void DeliverContacts();
    [[nodiscard]] static bool StillLive(const Ref<Collider2D>& ref, uint64_t serial);
    [[nodiscard]] float RayReach(Vector2 origin);
    /// A collider's exact world shape, made first if its box moved since it was last needed.
    [[nodiscard]] static const ColliderShape2D& ShapeOf(Collider2D& collider);
    template <class Visit>
    void CastRay(Vector2 origin, Vector2 direction, float maxDistance, uint32_t layerMask, Visit&& visit);
    /// Calls `visit` with every collider on the mask that contains the point.
    template <class Visit>
    void VisitContaining(Vector2 point, uint32_t layerMask, Visit&& visit);

    Engine* engine_;
    std::vector<Collider2D*> colliders_;  // registered colliders; each knows its index for swap-removal
    std::vector<Transform*> moved_;       // transforms of registered colliders gone stale since the last sync
    BoxList boxes_;                       // box i bounds colliders_[i]
    uint64_t nextSerial_ = 0;
    bool inPass_ = false;
    std::vector<Collider2D*> reporters_;  // registered colliders that report contacts, by serial
    // Reused every pass so the steady state allocates nothing.
    std::vector<Collider2D*> candidates_;
    std::vector<PendingContact> contacts_;
};

}  // namespace engine
