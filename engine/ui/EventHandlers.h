#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// What a UI pointer handler is told: screen pixels with the origin at the bottom left.
struct PointerEventData {
    int pointerId = 0;              ///< the finger (0 is the first finger and the mouse)
    Vector2 position;               ///< where the pointer is now
    Vector2 delta;                  ///< movement since the previous pointer event
    Vector2 pressPosition;          ///< where it went down
    GameObject* pressed = nullptr;  ///< the object that received the press (valid during the call)
    GameObject* hovered = nullptr;  ///< the topmost UI object under the pointer now, or null
    bool dragging = false;          ///< a drag has started for this press
    Vector2 scrollDelta;            ///< for a scroll: wheel notches, y > 0 turned away from the user
};

/// Receives the press of a pointer over it or a descendant.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// The pointer went down.
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Receives the release of a press it received, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// The pointer was released.
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// Receives a press and release over the same object with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// The object was clicked.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Told at the press that a drag may follow (a scroll view stops its motion here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    /// A press landed on the object or a descendant.
    virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};

/// Told when a press turned into a drag.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// The pointer moved beyond the drag threshold.
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

/// Receives every pointer move of a drag; its presence makes an object draggable.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// The pointer moved during a drag.
    virtual void OnDrag(const PointerEventData& data) = 0;
};

/// Told when a drag ended (release or cancel).
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// The drag ended.
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

/// Receives the mouse wheel turned over it or a descendant.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    /// The wheel turned by `data.scrollDelta` notches.
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace engine
