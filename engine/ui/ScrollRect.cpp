/*
 * Scrolls a content rect vertically inside a viewport, driven by drags, the wheel and a per-frame
 * update. Extents are measured afresh in the viewport's local space, y up, and reduced to one
 * number: the shift that would bring the content back in range. While a drag places the content,
 * the frame update measures its speed; after the release that same update spends the speed as
 * inertia or hands it to the spring. Moves pass through one setter, which calls the listeners
 * before it returns.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kOffsetEpsilon = 0.001f;
constexpr float kStopSpeed = 1.0f;  // units per second below which motion stops

// Rubber band: the further past an end, the less the content follows the finger.
float RubberDelta(float overStretch, float viewSize) {
    // Pulling 100 units past the end of a 100-unit view gives (1 - 1 / 1.55) * 100, about 35.5
    // units of stretch. The result stays below viewSize however far the pointer goes.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target that reaches it in about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // The polynomial approximates exp(x), so for a positive dt decay stays between 0 and 1 and a
    // long frame can't make the spring diverge.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {  // overshot: stop on the target
        output = target;
        speed = 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Extent ScrollRect::ComputeExtent() const {
    Extent e;
    const RectTransform* view = View();
    const RectTransform* c = content.Get();
    // Without a view or content the extent stays all zero, which the callers take as in range with
    // nothing to scroll.
    if (!view || !c) return e;
    view->EnsureLayout();
    const Rect r = view->Rect();
    e.viewMin = r.y;
    e.viewMax = r.y + r.height;
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Transform& vt = view->transform();
    const float y0 = vt.InverseTransformPoint(corners[0]).y, y1 = vt.InverseTransformPoint(corners[1]).y;
    e.contentMin = std::min(y0, y1);
    e.contentMax = std::max(y0, y1);
    return e;
}

// Returns the further shift that puts the content back in range once it has moved by delta, or 0.
// With the view at 0..100 and the content at -150..50, the top is 50 too low and the result is 50.
float ScrollRect::CalculateOffset(const Extent& e, float delta) const {
    float cMin = e.contentMin + delta, cMax = e.contentMax + delta;
    const float viewSize = e.viewMax - e.viewMin;
    const float size = cMax - cMin;
    if (size < viewSize) {
        // Short content behaves as if it filled the view, growing away from its pivot.
        const float pivot = content ? content->pivot.y : 1.0f;
        // For a view 100 high and content 40 high, pivot 1 puts all 60 spare units below, so the
        // content rests at the top; pivot 0.5 rests it in the middle.
        const float extra = viewSize - size;
        cMin -= extra * pivot;
        cMax += extra * (1.0f - pivot);
    }
    const float maxOffset = e.viewMax - cMax;  // > 0: pulled down past the top
    const float minOffset = e.viewMin - cMin;  // < 0: pulled up past the bottom
    if (maxOffset > kOffsetEpsilon) return maxOffset;
    if (minOffset < -kOffsetEpsilon) return minOffset;
    return 0.0f;
}

float ScrollRect::VerticalNormalizedPosition() const {
    const Extent e = ComputeExtent();
    const float range = (e.contentMax - e.contentMin) - (e.viewMax - e.viewMin);
    if (range <= 0.0f) return 1.0f;  // nothing to scroll: it sits at the top
    // A view at 0..100 with content at -150..150 has a range of 200 and gives 150 / 200 = 0.75.
    return (e.viewMin - e.contentMin) / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Extent e = ComputeExtent();
    const float range = (e.contentMax - e.contentMin) - (e.viewMax - e.viewMin);
    if (range <= 0.0f) return;
    // The position isn't clamped: a value outside 0..1 puts the content past an end, and Update
    // springs it back.
    const float wantedMin = e.viewMin - position * range;
    SetContentAnchoredY(c->anchoredPosition.y + (wantedMin - e.contentMin));
}

void ScrollRect::ClampToBounds() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float offset = CalculateOffset(ComputeExtent(), 0.0f);
    velocity = {};
    if (offset != 0.0f) SetContentAnchoredY(c->anchoredPosition.y + offset);
    // Taking over the new y keeps this jump from being measured as drag speed by the next Update.
    previousY_ = c->anchoredPosition.y;
}

float ScrollRect::ContentTopAboveView() const {
    const Extent e = ComputeExtent();
    return e.contentMax - e.viewMax;
}

float ScrollRect::ViewportHeight() const {
    const RectTransform* view = View();
    return view ? view->Height() : 0.0f;
}

float ScrollRect::ScreenToViewY(Vector2 screenPoint) const {
    const RectTransform* view = View();
    if (!view) return screenPoint.y;
    const Transform& t = view->transform();
    return t.InverseTransformPoint(Vector3{screenPoint, t.Position().z}).y;
}

void ScrollRect::SetContentAnchoredY(float y) {
    RectTransform* c = content.Get();
    // Stopping on an equal y means a listener that sets the same position again doesn't recurse.
    if (!c || c->anchoredPosition.y == y) return;
    c->anchoredPosition.y = y;
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c || dragging_ || !IsActiveAndEnabled()) return;
    // Turned away from the user the view goes up the content, so the content moves down.
    SetContentAnchoredY(c->anchoredPosition.y - data.scrollDelta.y * wheelStep * ViewportHeight());
    // The step may pass an end, in which case the clamp moves the content again and the listeners
    // are called twice.
    ClampToBounds();
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    dragging_ = true;
    pointerStartY_ = ScreenToViewY(data.position);
    contentStartY_ = c->anchoredPosition.y;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c) return;
    // Counting from the start of the drag, not from the last event, keeps the rubber band's
    // reduction from piling up.
    float y = contentStartY_ + (ScreenToViewY(data.position) - pointerStartY_);
    const Extent e = ComputeExtent();
    // Past an end, put the content back in range and then let it out by a shrinking amount.
    const float offset = CalculateOffset(e, y - c->anchoredPosition.y);
    if (offset != 0.0f) y += offset - RubberDelta(offset, e.viewMax - e.viewMin);
    SetContentAnchoredY(y);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnEnable() {
    if (RectTransform* view = View()) view->clipChildren = true;
    if (const RectTransform* c = content.Get()) previousY_ = c->anchoredPosition.y;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::Update() {
    if (RectTransform* view = View()) view->clipChildren = true;  // the viewport may be assigned after enabling
    RectTransform* c = content.Get();
    const float dt = engine().UnscaledDeltaTime();
    // A zero dt would divide by zero in the speed measurement below.
    if (!c || dt <= 0.0f) return;
    const float offset = CalculateOffset(ComputeExtent(), 0.0f);
    if (!dragging_ && (offset != 0.0f || velocity.y != 0.0f)) {
        float y = c->anchoredPosition.y;
        if (offset != 0.0f) {
            float speed = velocity.y;
            // The spring starts from the current velocity, so a fling runs on past the end before
            // it turns back.
            y = SmoothDamp(y, y + offset, speed, elasticity, dt);
            velocity.y = std::fabs(speed) < kStopSpeed ? 0.0f : speed;
        } else if (inertia) {
            // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135,
            // half a second leaves about 0.37 of the speed.
            velocity.y *= std::pow(decelerationRate, dt);
            if (std::fabs(velocity.y) < kStopSpeed) velocity.y = 0.0f;
            y += velocity.y * dt;
        } else {
            velocity = {};
        }
        SetContentAnchoredY(y);
    }
    if (dragging_ && inertia) {
        const float measured = (c->anchoredPosition.y - previousY_) / dt;
        // At dt = 0.02 the velocity closes 20% of the gap to the measured speed, which evens out
        // jitter; holding the pointer still lets it fade before the release.
        velocity.y = Lerp(velocity.y, measured, std::min(1.0f, dt * 10.0f));
    }
    previousY_ = c->anchoredPosition.y;
}

}  // namespace engine
