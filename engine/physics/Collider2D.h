#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape2D.h"

namespace engine {

class Physics2D;

/// Every layer bit set: the default contact and query mask.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// The mask bit of one layer (0-31).
[[nodiscard]] constexpr uint32_t LayerBit(int layer) {
    return 1u << (static_cast<uint32_t>(layer) & 31u);
}

/// A trigger area attached to an object: a BoxCollider2D or a CircleCollider2D. While active and
/// enabled it is known to the engine's Physics2D, which finds overlaps and answers point and ray
/// queries. The game moves its objects itself; nothing here pushes bodies apart. Colliders of one
/// object never touch each other.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    uint32_t contactMask = kAllLayers;  ///< layers this collider makes contacts with (both masks must accept)

    /// Centre of the shape in the object's local space.
    [[nodiscard]] Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    /// Whether this object's components get OnTriggerEnter2D when it starts to overlap another.
    [[nodiscard]] bool ReportsContacts() const { return reportsContacts_; }
    void SetReportsContacts(bool reports);

    /// World-space box around the shape, from the transform as it is now.
    [[nodiscard]] Bounds WorldBounds() const;
    /// Whether a world point lies inside the shape, from the transform as it is now.
    [[nodiscard]] bool OverlapPoint(Vector2 worldPoint) const;
    /// Registered with the physics system (active and enabled).
    [[nodiscard]] bool IsRegistered() const { return index_ >= 0; }

private:
    friend class Physics2D;
    friend class BoxCollider2D;
    friend class CircleCollider2D;

    // The set of shapes is closed so the per-frame change check needs no virtual call.
    enum class Type : uint8_t { Box, Circle };
    explicit Collider2D(Type type) : type_(type) {}

    /// Tells the physics system the shape settings changed, so the next pass rebuilds this shape
    /// (setters go through here: unchanged colliders then cost a pass nothing).
    void SettingsChanged();

    /// The shape placed in the world from the transform and the shape settings.
    [[nodiscard]] ColliderShape2D BuildWorldShape() const;

    void OnEnable() final;
    void OnDisable() final;

    // What the per-frame change check reads comes first, to share as few cache lines as possible.
    const Type type_;
    uint32_t builtVersion_ = 0;     // transform world version the shape was built from
    bool settingsChanged_ = false;  // offset or size set since the shape was built
    bool reportsContacts_ = false;
    Vector2 offset_;
    std::vector<uint64_t> overlaps_;  // serials of the colliders this reporter overlapped last pass, sorted
    Physics2D* physics_ = nullptr;    // set while registered
    int index_ = -1;                  // slot in Physics2D's list of registered colliders
    uint64_t serial_ = 0;             // unique per registration; orders events and equal hits
    ColliderShape2D shape_;           // world shape as of the last refresh (see shapeStale_)
    Vector2 corners_[4];              // a box's world corners as of the last refresh
    bool shapeStale_ = false;         // a box moved: shape_ is made from corners_ when first needed
    // The next registered collider of the same object (the list starts at its Transform).
    Collider2D* nextOnObject_ = nullptr;
};

}  // namespace engine
