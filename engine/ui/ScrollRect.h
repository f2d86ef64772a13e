#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A vertical scroll view: dragging moves the content inside the viewport, a released drag
/// keeps moving and slows down (inertia), and content pulled past an end springs back
/// (elastic ends). The content must be a direct child of the viewport; the viewport clips
/// drawing and presses to its rect. Time is real time, so it scrolls while the game is paused.
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    Ref<RectTransform> viewport;      ///< the visible window; the object's own rect when unset
    Ref<RectTransform> content;       ///< what scrolls
    bool inertia = true;              ///< keeps moving after a release
    float decelerationRate = 0.135f;  ///< fraction of the speed left after one second of inertia
    float elasticity = 0.1f;          ///< seconds the spring back from an end roughly takes
    float wheelStep = 0.15f;          ///< share of the viewport's height one wheel notch scrolls
    Vector2 velocity;                 ///< content speed in viewport units per second (y only)
    UiEvent<Vector2> onValueChanged;  ///< called with NormalizedPosition() whenever the content moved

    /// Vertical position: 1 with the content's top at the viewport's top, 0 with its bottom at the bottom.
    [[nodiscard]] float VerticalNormalizedPosition() const;
    /// Scrolls to a vertical position (see VerticalNormalizedPosition).
    void SetVerticalNormalizedPosition(float position);
    /// (0, vertical position); the view scrolls only vertically.
    [[nodiscard]] Vector2 NormalizedPosition() const { return {0.0f, VerticalNormalizedPosition()}; }
    /// Stops the inertia.
    void StopMovement() { velocity = {}; }
    /// Whether a drag is moving the content now.
    [[nodiscard]] bool IsDragging() const { return dragging_; }
    /// Moves the content inside its scroll range at once, with no spring.
    void ClampToBounds();
    /// Moves the content to an anchored y (viewport units), telling the listeners.
    void SetContentAnchoredY(float y);
    /// How far the content's top is above the viewport's top, in viewport units (0 at the top).
    [[nodiscard]] float ContentTopAboveView() const;
    /// The viewport's height in its own units.
    [[nodiscard]] float ViewportHeight() const;
    /// The viewport in use (the assigned one, or the object's own rect).
    [[nodiscard]] RectTransform* View() const;

    /// A press stops the inertia.
    void OnInitializePotentialDrag(const PointerEventData& data) override;
    /// Starts following the pointer.
    void OnBeginDrag(const PointerEventData& data) override;
    /// Moves the content with the pointer, stretching past the ends.
    void OnDrag(const PointerEventData& data) override;
    /// Lets go: inertia and the spring take over.
    void OnEndDrag(const PointerEventData& data) override;
    /// The wheel moves the content by notches, within its ends (a wheel never overscrolls).
    void OnScroll(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Extent {
        float viewMin = 0.0f, viewMax = 0.0f, contentMin = 0.0f, contentMax = 0.0f;
    };

    [[nodiscard]] Extent ComputeExtent() const;
    [[nodiscard]] float CalculateOffset(const Extent& e, float delta) const;
    [[nodiscard]] float ScreenToViewY(Vector2 screenPoint) const;

    bool dragging_ = false;
    float pointerStartY_ = 0.0f;
    float contentStartY_ = 0.0f;
    float previousY_ = 0.0f;
};

}  // namespace engine
