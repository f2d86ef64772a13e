#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;

/// A rectangle axis of a RectTransform.
enum class Axis { Horizontal, Vertical };

/// The rectangle of a UI element, laid out inside its parent's rectangle. The anchors are
/// fractions of the parent rectangle; the pivot is the fraction of this rectangle that sits at
/// the anchor reference point plus `anchoredPosition`; `sizeDelta` is the size beyond the
/// anchors' span. The layout writes only the object's local position, so its local scale and
/// rotation stay free for animations.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};      ///< lower-left anchor, fraction of the parent rect
    Vector2 anchorMax{0.5f, 0.5f};      ///< upper-right anchor, fraction of the parent rect
    Vector2 pivot{0.5f, 0.5f};          ///< fraction of this rect placed at the anchored position
    Vector2 anchoredPosition;           ///< pivot offset from the anchor reference point, parent units
    Vector2 sizeDelta{100.0f, 100.0f};  ///< size added to the anchors' span, parent units
    bool clipChildren = false;          ///< clips drawing and pointer hits of descendants to this rect
    /// Laid out as if the parent's rect were the whole screen, beyond a viewport the canvas is fitted to
    /// (a dimmer or a cover that must hide everything, a touch area that reaches the screen's edges).
    bool coversScreen = false;

    /// The rectangle in local units, relative to the pivot (x, y is its lower-left corner).
    [[nodiscard]] engine::Rect Rect() const;
    /// The rectangle's size in local units.
    [[nodiscard]] Vector2 Size() const;
    /// The rectangle's width in local units.
    [[nodiscard]] float Width() const { return Size().x; }
    /// The rectangle's height in local units.
    [[nodiscard]] float Height() const { return Size().y; }
    /// The four corners after the object's world placement (bottom-left, top-left, top-right,
    /// bottom-right); screen pixels under a canvas.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    /// The world position of the rectangle's centre.
    [[nodiscard]] Vector3 WorldCenter() const;
    /// Whether a world point falls inside the rectangle (rotation and scale included).
    [[nodiscard]] bool ContainsWorldPoint(Vector2 point) const;
    /// Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Sets the anchored position.
    void SetAnchoredPosition(Vector2 position) { anchoredPosition = position; }
    /// Sets the size delta.
    void SetSizeDelta(Vector2 size) { sizeDelta = size; }
    /// Sets both anchors to the same point.
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Stretches over the whole parent rect (anchors 0..1, no size delta, centred).
    void StretchToParent();

    /// The rect of the parent RectTransform, or null when the parent has none (or this is a canvas root).
    [[nodiscard]] RectTransform* ParentRect() const;
    /// The canvas this rect is the root of, or null.
    [[nodiscard]] Canvas* RootCanvas() const { return rootCanvas_.Get(); }
    /// The nearest canvas at or above this rect, or null when it is not under a canvas.
    [[nodiscard]] Canvas* FindCanvas() const;
    /// Writes this rect's placement in its parent into the local position (given the parent's rect).
    void ApplyLayout(const engine::Rect& parentRect);
    /// Brings this rect and every rect above it up to date (for queries outside the frame's layout pass).
    void EnsureLayout() const;

private:
    friend class Canvas;
    [[nodiscard]] Vector2 SizeWithin(Vector2 parentSize) const;
    /// The rect this one is laid out in: the parent's, or the whole screen in the parent's units.
    [[nodiscard]] engine::Rect LayoutArea(const engine::Rect& parentRect) const;

    Ref<Canvas> rootCanvas_;
};

}  // namespace engine
