/*
 * Works out UI rectangles from anchors, pivot and size delta. Sizes are computed on demand by
 * walking up the parents to a canvas root or a rect without a parent rect, and nothing is cached
 * here. Positions are different: ApplyLayout writes them into the transform, so the world-space
 * queries call EnsureLayout first to bring the whole chain up to date from the top down.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
    // A canvas root ends the chain even when its object sits below another rect, so sizes and
    // layout never reach past it.
    if (rootCanvas_) return nullptr;
    const GameObject* parent = gameObject().ParentObject();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::FindCanvas() const {
    for (const RectTransform* r = this; r != nullptr; r = r->ParentRect()) {
        if (Canvas* c = r->rootCanvas_.Get()) return c;
    }
    return nullptr;
}

Vector2 RectTransform::SizeWithin(Vector2 parentSize) const {
    // Anchors 0 to 1 in a parent 300 wide with a size delta of -40 give 260. Equal anchors span
    // nothing, so the size delta alone is the size.
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

engine::Rect RectTransform::LayoutArea(const engine::Rect& parentRect) const {
    const Transform* parent = coversScreen ? transform().Parent() : nullptr;
    if (!parent) return parentRect;
    // World units under a canvas are screen pixels, so the screen's corners taken into the parent's
    // units are the area; the parent's own placement and scale are thereby undone.
    const float z = parent->Position().z;
    // This reads the parent's world placement, so the parent must be laid out before a rect that
    // covers the screen.
    const Vector3 a = parent->InverseTransformPoint({0.0f, 0.0f, z});
    const Vector3 b = parent->InverseTransformPoint(
        {static_cast<float>(engine().ScreenWidth()), static_cast<float>(engine().ScreenHeight()), z});
    // A mirrored parent swaps the corners, hence the minimum and the absolute differences.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector2 RectTransform::Size() const {
    // The root is fitted to the viewport first, so that the size delta returned below matches the
    // current screen.
    if (Canvas* canvas = rootCanvas_.Get()) canvas->UpdateRoot();
    const RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta;  // a root rect (or a free one) is just its size delta
    if (coversScreen) {
        const engine::Rect area = LayoutArea(parent->Rect());
        return SizeWithin({area.width, area.height});
    }
    return SizeWithin(parent->Size());
}

engine::Rect RectTransform::Rect() const {
    const Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout(const engine::Rect& parentRect) {
    const engine::Rect area = LayoutArea(parentRect);
    const Vector2 parentSize{area.width, area.height};
    // The pivot picks the point between the two anchors. In a parent rect with x = -150 and width
    // 300, anchors 0 to 1 and pivot 0.5 give -150 + 300 * 0.5 = 0, the parent's middle.
    const float refX = area.x + parentSize.x * Lerp(anchorMin.x, anchorMax.x, pivot.x);
    const float refY = area.y + parentSize.y * Lerp(anchorMin.y, anchorMax.y, pivot.y);
    const Vector3 current = transform().LocalPosition();
    const Vector3 wanted{refX + anchoredPosition.x, refY + anchoredPosition.y, current.z};
    // Writing an unchanged position would still mark the subtree's world placement dirty.
    if (!(current == wanted)) transform().SetLocalPosition(wanted);
}

void RectTransform::EnsureLayout() const {
    if (Canvas* canvas = rootCanvas_.Get()) {
        canvas->UpdateRoot();
        return;
    }
    RectTransform* parent = ParentRect();
    if (!parent) return;
    // Parents go first because LayoutArea may need their final world placement.
    parent->EnsureLayout();
    const_cast<RectTransform*>(this)->ApplyLayout(parent->Rect());
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    EnsureLayout();
    const engine::Rect r = Rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0.0f});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0.0f});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0.0f});
}

Vector3 RectTransform::WorldCenter() const {
    EnsureLayout();
    const engine::Rect r = Rect();
    return transform().TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
    EnsureLayout();
    // Taking the point back into local units lets a rotated or scaled rect be tested as an upright
    // one.
    const Vector3 local = transform().InverseTransformPoint(Vector3{point, transform().Position().z});
    return Rect().Contains(local.XY());
}

// Solves SizeWithin for the size delta: 260 wanted across a full stretch of a 300 wide parent
// stores -40. Only the delta is kept, so a stretched rect still changes size when its parent does
// later.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = ParentRect();
    const engine::Rect area = parent ? LayoutArea(parent->Rect()) : engine::Rect{};
    const Vector2 parentSize{area.width, area.height};
    if (axis == Axis::Horizontal) {
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
    } else {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
    }
}

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

}  // namespace engine
