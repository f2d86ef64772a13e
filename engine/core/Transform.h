#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;

/// Which axes a translation is expressed in.
enum class Space { World, Self };

/// Placement of a scene object: local position, rotation about z in degrees and scale, relative
/// to the parent. World values are computed on demand and cached until something above changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform places.
    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    /// The parent's transform, or null for a root.
    [[nodiscard]] Transform* Parent() const;
    /// Re-parents, keeping the world placement when `worldPositionStays` (null makes it a root).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Number of direct children.
    [[nodiscard]] int ChildCount() const;
    /// A direct child by index.
    [[nodiscard]] Transform& GetChild(int index) const;
    /// Index among the parent's (or the scene's) children.
    [[nodiscard]] int GetSiblingIndex() const;
    /// Moves the object after its siblings: drawn over them and hit first (a popup shown again comes on top).
    void SetAsLastSibling();
    /// Finds a descendant by a path of names separated by '/'.
    [[nodiscard]] Transform* Find(std::string_view path) const;

    /// Position relative to the parent.
    [[nodiscard]] Vector3 LocalPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vector3 p);
    /// Rotation about z relative to the parent, degrees.
    [[nodiscard]] float LocalRotation() const { return localRotation_; }
    /// Sets the rotation about z relative to the parent, degrees.
    void SetLocalRotation(float degrees);
    /// Scale relative to the parent.
    [[nodiscard]] Vector3 LocalScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vector3 s);

    /// World position.
    [[nodiscard]] Vector3 Position() const {
        if (dirty_) Recompute();
        return {tx_, ty_, tz_};
    }
    /// Moves the object to a world position.
    void SetPosition(Vector3 p);
    /// World rotation about z, degrees.
    [[nodiscard]] float Rotation() const {
        if (dirty_) Recompute();
        return worldRotation_;
    }
    /// Sets the world rotation about z, degrees.
    void SetRotation(float degrees);
    /// Accumulated scale (product of the scales up the hierarchy).
    [[nodiscard]] Vector3 LossyScale() const {
        if (dirty_) Recompute();
        return lossyScale_;
    }

    /// The object's x axis in world space, unit length.
    [[nodiscard]] Vector3 Right() const;
    /// The object's y axis in world space, unit length.
    [[nodiscard]] Vector3 Up() const;
    /// Local point to world point.
    [[nodiscard]] Vector3 TransformPoint(Vector3 p) const {
        if (dirty_) Recompute();
        return {a_ * p.x + c_ * p.y + tx_, b_ * p.x + d_ * p.y + ty_, tz_ + lossyScale_.z * p.z};
    }
    /// The corners of the local rectangle from `lo` to `hi` in world space, in order around it from
    /// `lo`, each as TransformPoint maps it; the corners share their products, worked out once.
    void TransformRect(Vector2 lo, Vector2 hi, Vector2 (&world)[4]) const {
        if (dirty_) Recompute();
        const float ax0 = a_ * lo.x, ax1 = a_ * hi.x, bx0 = b_ * lo.x, bx1 = b_ * hi.x;
        const float cy0 = c_ * lo.y, cy1 = c_ * hi.y, dy0 = d_ * lo.y, dy1 = d_ * hi.y;
        const float tx = tx_, ty = ty_;
        world[0] = {ax0 + cy0 + tx, bx0 + dy0 + ty};
        world[1] = {ax1 + cy0 + tx, bx1 + dy0 + ty};
        world[2] = {ax1 + cy1 + tx, bx1 + dy1 + ty};
        world[3] = {ax0 + cy1 + tx, bx0 + dy1 + ty};
    }
    /// World point to local point.
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    /// Local direction (scaled and rotated) to world.
    [[nodiscard]] Vector3 TransformVector(Vector3 v) const {
        if (dirty_) Recompute();
        return {a_ * v.x + c_ * v.y, b_ * v.x + d_ * v.y, lossyScale_.z * v.z};
    }
    /// Moves by a delta in world axes or in the object's own (rotated, unscaled) axes.
    void Translate(Vector3 delta, Space space = Space::Self);
    /// Turns about z by degrees.
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

    /// Changes every time the world placement is recomputed after a change.
    [[nodiscard]] uint32_t WorldVersion() const {
        if (dirty_) Recompute();
        return version_;
    }

private:
    friend class GameObject;
    friend class Physics2D;
    void MarkDirty();
    void Recompute() const;

    GameObject* owner_;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};

    // World affine map x' = a*x + c*y + tx, y' = b*x + d*y + ty; z' = z0 + sz*z.
    mutable float a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0, tz_ = 0;
    mutable float worldRotation_ = 0.0f;
    mutable Vector3 lossyScale_{1.0f, 1.0f, 1.0f};
    mutable float la_ = 1, lb_ = 0, lc_ = 0, ld_ = 1;  // local rotation and scale as a 2x2 map
    mutable bool localLinearDirty_ = true;             // la_..ld_ are stale
    // The world linear part (a_..d_, worldRotation_, lossyScale_) is stale: the local rotation or
    // scale changed, or the parent did. A move that only translates leaves it as it is, and a
    // child then recomputes only its position.
    mutable bool worldLinearStale_ = true;
    mutable bool dirty_ = true;
    mutable uint32_t version_ = 0;
    mutable uint32_t linearVersion_ = 0;        // changes whenever the world linear part is recomputed
    mutable uint32_t parentLinearVersion_ = 0;  // the parent's linearVersion_ this one's was made from

    // Kept by the physics system while colliders of this object are registered: they are linked from
    // colliders_, and the first change that makes the world placement stale puts this transform once on
    // movedList_, so a trigger pass looks only at what moved.
    bool listedAsMoved_ = false;
    Collider2D* colliders_ = nullptr;
    std::vector<Transform*>* movedList_ = nullptr;
};

}  // namespace engine
