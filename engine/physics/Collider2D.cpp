/*
 * Ties a collider to Physics2D: enabling registers it and sets physics_, through which setters
 * report changes. Bounds and point queries build a new shape instead of reading shape_, which may
 * be stale.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Collider2D::~Collider2D() {
    // Normally OnDisable has already unregistered; this covers a collider freed without it.
    if (physics_) physics_->Unregister(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    SettingsChanged();
}

void Collider2D::SetReportsContacts(bool reports) {
    // A repeated value must stop here, or Physics2D would list the reporter twice or erase one it
    // does not hold.
    if (reports == reportsContacts_) return;
    reportsContacts_ = reports;
    if (physics_) physics_->ReportingChanged(*this);
}

void Collider2D::SettingsChanged() {
    // Unregistered colliders need no mark: Register builds their shape afresh.
    if (physics_) physics_->MarkChanged(*this);
}

ColliderShape2D Collider2D::BuildWorldShape() const {
    switch (type_) {
        case Type::Box:
            return static_cast<const BoxCollider2D*>(this)->BuildBoxShape();
        case Type::Circle:
            return static_cast<const CircleCollider2D*>(this)->BuildCircleShape();
    }
    return ColliderShape2D::MakeEmpty({});
}

Bounds Collider2D::WorldBounds() const {
    const ColliderShape2D s = BuildWorldShape();
    // The box is flat: both corners take the object's z.
    const float z = transform().Position().z;
    return Bounds::FromMinMax({s.min.x, s.min.y, z}, {s.max.x, s.max.y, z});
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return BuildWorldShape().Contains(worldPoint);
}

void Collider2D::OnEnable() {
    engine().physics().Register(*this);
}

void Collider2D::OnDisable() {
    // Unregister nulls physics_, so the destructor will not unregister again.
    if (physics_) physics_->Unregister(*this);
}

}  // namespace engine
