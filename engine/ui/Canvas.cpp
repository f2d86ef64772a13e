/*
 * Fits a root rect to the viewport, then walks the objects below it to draw their graphics or to
 * find the one under a point. Drawing and raycasting each lay out a child just before descending
 * into it, because its rect depends on the parent's; LayoutTree does the layout alone. Drawing
 * goes parent first and children in order, raycasting the other way round, so the topmost graphic
 * is found first. The walks stop at a nested canvas, which registers itself for drawing.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Without a first rect there is no clip yet, so b stands alone. Rects that do not meet give a zero
// size, which still clips everything, unlike an empty optional. {0, 0, 100, 100} with {80, 50, 50,
// 100} gives {80, 50, 20, 50}.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Puts the pivot at the local origin: a 200 by 100 rect with pivot (0.5, 0.5) starts at (-100,
// -50).
Rect LocalRectOf(const RectTransform& rt, Vector2 size) {
    return {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
}

bool LocalContains(const RectTransform& rt, const Rect& localRect, Vector2 point) {
    const Transform& t = rt.transform();
    // The point takes the rect's own depth first; testing in local space then covers rotation and
    // scale.
    const Vector3 local = t.InverseTransformPoint(Vector3{point, t.Position().z});
    return localRect.Contains(local.XY());
}

}  // namespace

void Canvas::Awake() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    // This mark is what makes the walks of an enclosing canvas stop here.
    rt->rootCanvas_ = Ref<Canvas>(this);
    rect_ = rt;
    UpdateRoot();
}

void Canvas::OnEnable() {
    if (registered_) return;
    engine().render().AddOverlay(this);
    engine().ui().AddCanvas(*this);
    registered_ = true;
}

void Canvas::OnDisable() {
    if (!registered_) return;
    engine().render().RemoveOverlay(this);
    engine().ui().RemoveCanvas(*this);
    registered_ = false;
}

void Canvas::OnDestroy() {
    OnDisable();
}

float Canvas::ScaleFactor() const {
    const Rect vp = engine().Viewport();
    const float w = vp.width;
    const float h = vp.height;
    // Written as a negated test so that NaN also falls back to 1; UpdateRoot divides by the
    // result.
    if (!(w > 0.0f && h > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) return 1.0f;
    if (screenMatch == ScreenMatch::Expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blending logarithms treats doubling and halving as equal: ratios 2 and 0.5 at match 0.5 give
    // 1, where a plain average gives 1.25.
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

void Canvas::UpdateRoot() {
    RectTransform* rt = rect_.Get();
    if (!rt) return;
    const float s = ScaleFactor();
    const Rect vp = engine().Viewport();
    const float w = vp.width;
    const float h = vp.height;
    // The root is sized in unscaled units and scaled back up: 1600 by 900 at scale 2 becomes 800
    // by 450.
    const Vector2 size{w / s, h / s};
    if (!(rt->sizeDelta == size)) rt->sizeDelta = size;
    Transform& t = transform();
    const Vector3 scale{s, s, 1.0f};
    if (!(t.LocalScale() == scale)) t.SetLocalScale(scale);
    const Vector3 position{vp.x + rt->pivot.x * w, vp.y + rt->pivot.y * h, t.Position().z};
    if (!Vector3::ApproxEqual(t.Position(), position)) t.SetPosition(position);
}

// Fills childRect only for a rect that is not a canvas root, so callers test the returned pointer
// and RootCanvas before using it. Without a parent rect there is nothing to lay out against, and
// sizeDelta is taken as the size.
RectTransform* Canvas::LayoutChild(GameObject& child, const Rect* parentRect, Rect& childRect) {
    RectTransform* crt = child.GetComponent<RectTransform>();
    if (!crt) return nullptr;
    if (crt->RootCanvas()) return crt;  // a canvas of its own places and draws itself
    if (parentRect) {
        crt->ApplyLayout(*parentRect);
        const Rect area = crt->LayoutArea(*parentRect);
        childRect = LocalRectOf(*crt, crt->SizeWithin({area.width, area.height}));
    } else {
        childRect = LocalRectOf(*crt, crt->sizeDelta);
    }
    return crt;
}

void Canvas::LayoutTree(GameObject& obj, const Rect& rect) {
    for (const auto& child : obj.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        Rect childRect;
        const RectTransform* crt = LayoutChild(*child, &rect, childRect);
        if (crt && !crt->RootCanvas()) LayoutTree(*child, childRect);
    }
}

Rect Canvas::ScreenRectOf(const RectTransform& rt, const Rect& r) const {
    const Transform& t = rt.transform();
    // All four corners are needed, since a rotated rect can have its extremes at any of them; the
    // result is the upright box around it.
    const Vector3 c0 = t.TransformPoint({r.x, r.y, 0.0f});
    const Vector3 c1 = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    const Vector3 c2 = t.TransformPoint({r.x, r.y + r.height, 0.0f});
    const Vector3 c3 = t.TransformPoint({r.x + r.width, r.y, 0.0f});
    const float minX = std::min({c0.x, c1.x, c2.x, c3.x}), maxX = std::max({c0.x, c1.x, c2.x, c3.x});
    const float minY = std::min({c0.y, c1.y, c2.y, c3.y}), maxY = std::max({c0.y, c1.y, c2.y, c3.y});
    const float screenH = static_cast<float>(engine().ScreenHeight());
    // Flips y from upward to downward: height 600 and maxY 500 put the top at 100.
    return {minX, screenH - maxY, maxX - minX, maxY - minY};
}

void Canvas::DrawTree(GameObject& obj, const Rect* rect, const std::optional<Rect>& clip, UiDrawContext& context) {
    if (rect) {
        for (const auto& c : obj.Components()) {
            auto* g = c->As<Graphic>();
            if (g && g->IsActiveAndEnabled()) g->Draw(context, *rect);
        }
    }
    if (obj.Children().empty()) return;
    const RectTransform* rt = rect ? obj.GetComponent<RectTransform>() : nullptr;
    const bool clips = rt && rt->clipChildren;
    std::optional<Rect> childClip = clip;
    if (clips) {
        childClip = Intersect(clip, ScreenRectOf(*rt, *rect));
        // What is already queued, this object's own graphics included, belongs to the outer clip
        // and must be drawn before it changes.
        batch_.Flush(*context.renderer);
        context.renderer->SetClipRect(childClip);
    }
    for (const auto& child : obj.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        Rect childRect;
        const RectTransform* crt = LayoutChild(*child, rect, childRect);
        if (crt && crt->RootCanvas()) continue;
        // A child without a rect draws nothing itself, but its descendants are still visited.
        DrawTree(*child, crt ? &childRect : nullptr, childClip, context);
    }
    if (clips) {
        // The children are flushed under their clip before the outer one returns for what follows.
        batch_.Flush(*context.renderer);
        context.renderer->SetClipRect(clip);
    }
}

void Canvas::DrawOverlay(IRenderer& renderer) {
    RectTransform* rt = rect_.Get();
    if (!rt || !IsActiveAndEnabled()) return;
    engine().ui().SetMeasureRenderer(&renderer);
    UpdateRoot();
    UiDrawContext context{&renderer, &batch_, static_cast<float>(engine().ScreenHeight())};
    const Rect rootRect = rt->Rect();
    DrawTree(gameObject(), &rootRect, std::nullopt, context);
    batch_.Flush(renderer);
}

GameObject* Canvas::RaycastTree(GameObject& obj, const Rect* rect, Vector2 point) {
    const RectTransform* rt = rect ? obj.GetComponent<RectTransform>() : nullptr;
    // A clipping rect hides its descendants outside it, so they cannot be hit there either.
    const bool clippedAway = rt && rt->clipChildren && !LocalContains(*rt, *rect, point);
    const auto& children = obj.Children();
    if (!clippedAway) {
        // What is drawn last lies on top, so children are tested in reverse and before the
        // object's own graphics.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            GameObject& child = **it;
            if (!child.ActiveInHierarchy()) continue;
            Rect childRect;
            const RectTransform* crt = LayoutChild(child, rect, childRect);
            if (crt && crt->RootCanvas()) continue;
            if (GameObject* hit = RaycastTree(child, crt ? &childRect : nullptr, point)) return hit;
        }
    }
    if (!rt) return nullptr;
    const auto& comps = obj.Components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        auto* g = (*it)->As<Graphic>();
        if (g && g->raycastTarget && g->IsActiveAndEnabled() && LocalContains(*rt, *rect, point)) return &obj;
    }
    return nullptr;
}

GameObject* Canvas::Raycast(Vector2 screenPoint) {
    RectTransform* rt = rect_.Get();
    if (!rt || !IsActiveAndEnabled()) return nullptr;
    UpdateRoot();
    const Rect rootRect = rt->Rect();
    return RaycastTree(gameObject(), &rootRect, screenPoint);
}

}  // namespace engine
