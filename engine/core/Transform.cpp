/*
 * Turns local position, rotation and scale into a cached world affine map, worked out lazily.
 * Setters store the local value, flag what went stale and pass the dirty flag down the tree; the
 * next world read runs Recompute, which first brings dirty ancestors up to date. World setters
 * convert into the parent's space and go through the local setters, so invalidation has one path.
 * Hierarchy links live in GameObject, and the calls about parents, children and sibling order work
 * through the owner.
 */
#include "engine/core/Transform.h"

#include "engine/compat/BitCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::Parent() const {
    GameObject* p = owner_->ParentObject();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->Reparent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform& Transform::GetChild(int index) const {
    // A negative index becomes a huge size_t, so at() rejects it just as it does one past the end.
    return owner_->children_.at(static_cast<size_t>(index))->transform();
}

int Transform::GetSiblingIndex() const {
    return owner_->SiblingIndex();
}

void Transform::SetAsLastSibling() {
    owner_->MoveToLastSibling();
}

// Takes the first child with a matching name at each level and never backtracks: for "a/b" with
// two children named "a", only the first is searched for "b". An empty path returns this
// transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : node->owner_->children_) {
            if (child->name == part) {
                next = &child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

// Descendants get no stale linear flag here; they notice a turned or scaled parent through
// linearVersion_ in Recompute.
void Transform::MarkDirty() {
    if (dirty_) return;  // invariant: a dirty node's descendants are dirty too
    dirty_ = true;
    if (movedList_ != nullptr && !listedAsMoved_) {
        listedAsMoved_ = true;
        movedList_->push_back(this);
    }
    for (const auto& child : owner_->children_) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    // Set outside MarkDirty, which returns early on a node that is already dirty and would lose
    // the flag.
    localLinearDirty_ = true;
    worldLinearStale_ = true;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    localLinearDirty_ = true;
    worldLinearStale_ = true;
    MarkDirty();
}

void Transform::Recompute() const {
    // Most moves only translate, so the rotation and scale part is kept until one of them changes.
    if (localLinearDirty_) {
        const float rad = localRotation_ * kDeg2Rad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // The columns are the images of the local axes: 90 degrees with scale (2, 1) gives about
        // (0, 2) for x and (-1, 0) for y.
        la_ = cs * localScale_.x;
        lb_ = sn * localScale_.x;
        lc_ = -sn * localScale_.y;
        ld_ = cs * localScale_.y;
        localLinearDirty_ = false;
    }
    const float la = la_, lb = lb_, lc = lc_, ld = ld_;
    const Transform* parent = Parent();
    if (parent) {
        // The parent's cached fields are read directly below, so they must be current first; the
        // recursion stops at the nearest clean ancestor.
        if (parent->dirty_) parent->Recompute();
        // Made from the same values as last time, the linear part would come out the same.
        if (worldLinearStale_ || parentLinearVersion_ != parent->linearVersion_) {
            a_ = parent->a_ * la + parent->c_ * lb;
            b_ = parent->b_ * la + parent->d_ * lb;
            c_ = parent->a_ * lc + parent->c_ * ld;
            d_ = parent->b_ * lc + parent->d_ * ld;
            worldRotation_ = parent->worldRotation_ + localRotation_;
            lossyScale_ = Vector3::Scale(parent->lossyScale_, localScale_);
            parentLinearVersion_ = parent->linearVersion_;
            worldLinearStale_ = false;
            ++linearVersion_;
        }
        tx_ = parent->a_ * localPosition_.x + parent->c_ * localPosition_.y + parent->tx_;
        ty_ = parent->b_ * localPosition_.x + parent->d_ * localPosition_.y + parent->ty_;
        tz_ = parent->tz_ + parent->lossyScale_.z * localPosition_.z;
    } else {
        if (worldLinearStale_) {
            a_ = la;
            b_ = lb;
            c_ = lc;
            d_ = ld;
            worldRotation_ = localRotation_;
            lossyScale_ = localScale_;
            worldLinearStale_ = false;
            ++linearVersion_;
        }
        tx_ = localPosition_.x;
        ty_ = localPosition_.y;
        tz_ = localPosition_.z;
    }
    dirty_ = false;
    // Counts recomputes, so several setter calls between two reads advance it once.
    ++version_;
}

void Transform::SetPosition(Vector3 p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(float degrees) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? degrees - parent->Rotation() : degrees);
}

// Dividing by the length removes the scale, though a negative x scale still flips the direction.
// An axis scaled to zero falls back to world x.
Vector3 Transform::Right() const {
    if (dirty_) Recompute();
    const float len = std::sqrt(a_ * a_ + b_ * b_);
    return len > 0.0f ? Vector3{a_ / len, b_ / len, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
}

Vector3 Transform::Up() const {
    if (dirty_) Recompute();
    const float len = std::sqrt(c_ * c_ + d_ * d_);
    return len > 0.0f ? Vector3{c_ / len, d_ / len, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
}

// Inverts the 2x2 part through its determinant. With the origin at (10, 0), 90 degrees and scale
// 2, det is 4 and world (10, 2) gives local (1, 0). A map flattened to near zero area has no
// inverse and yields the local origin, which SetPosition then stores under such a parent.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    if (dirty_) Recompute();
    const float det = a_ * d_ - b_ * c_;
    const float x = p.x - tx_, y = p.y - ty_;
    if (std::fabs(det) < 1e-12f) return {0.0f, 0.0f, 0.0f};
    const float z = lossyScale_.z != 0.0f ? (p.z - tz_) / lossyScale_.z : 0.0f;
    return {(d_ * x - c_ * y) / det, (-b_ * x + a_ * y) / det, z};
}

void Transform::Translate(Vector3 delta, Space space) {
    if (space == Space::World) {
        SetPosition(Position() + delta);
        return;
    }
    // Own axes: rotate the delta by the world rotation, ignoring scale. Bodies that move this way
    // keep one heading for many frames, so the last angle's sine and cosine are kept.
    struct Turn {
        uint32_t degreesBits = 0;  // 0.0f, whose cosine and sine are below
        float cs = 1.0f;
        float sn = 0.0f;
    };
    // Shared by all transforms on the thread, so alternating between different headings recomputes
    // each time.
    static constinit thread_local Turn last;
    const float degrees = Rotation();
    const auto bits = compat::BitCast<uint32_t>(degrees);
    if (bits != last.degreesBits) {
        const float rad = degrees * kDeg2Rad;
        last = {bits, std::cos(rad), std::sin(rad)};
    }
    const float cs = last.cs, sn = last.sn;
    SetPosition(Position() + Vector3{cs * delta.x - sn * delta.y, sn * delta.x + cs * delta.y, delta.z});
}

}  // namespace engine
