#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Engine;
class Canvas;
class GameObject;
class IRenderer;
class InputField;
struct InputEvent;

/// Routes the frame's pointer and text events to UI elements (run by the engine after input).
/// Every finger drives the UI on its own (finger 0 is also the mouse), so two thumbs can hold two
/// buttons at once. A press goes to the topmost graphic under it and bubbles up to the nearest
/// handler of each kind; the release of that finger goes back to whatever got its press; a click
/// needs the release over the same click handler with no drag in between; moving past the drag
/// threshold hands the press to the nearest drag handler.
class UiSystem {
public:
    /// Pointer travel, in reference pixels (times the canvas scale), that turns a press into a drag.
    static constexpr float kDragThreshold = 10.0f;

    /// The engine's UI router.
    explicit UiSystem(Engine& engine) : engine_(&engine) {}
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Delivers this frame's input events to the UI.
    void DispatchEvents();

    /// The topmost pointer target under a screen point (bottom-left pixels) over all active canvases, or null.
    [[nodiscard]] GameObject* RaycastTopmost(Vector2 screenPoint);
    /// The screen centre (bottom-left pixels) of an object's rect, or nothing when it is not under a canvas.
    [[nodiscard]] std::optional<Vector2> ScreenCenterOf(GameObject& obj) const;
    /// The screen rectangle (bottom-left pixels, axis-aligned around its corners) of an object's rect, or
    /// nothing when it is not under a canvas.
    [[nodiscard]] std::optional<Rect> ScreenRectOf(GameObject& obj) const;
    /// Whether a tap at the middle of an object's rect would reach it: the middle is on the screen and
    /// the topmost target there is the object or one of its children (nothing drawn over it takes the tap).
    [[nodiscard]] bool TakesTapAtCenter(GameObject& obj);
    /// Presses and lifts an object as a tap on it would (its nearest down, up and click handlers, by
    /// `pointerId`), without looking at what lies over it; nothing when it is inactive.
    void Tap(GameObject& obj, int pointerId);
    /// Every finger whose press `holder` (or a child) took is pressed again on what lies under it now,
    /// as a hold only: down and up handlers hear it, no click or drag follows. For a cover that went
    /// away while a thumb rested on a control under it.
    void HandOverPresses(GameObject& holder);

    /// Sets the platform hook that shows (true) or hides (false) the text keyboard.
    void SetTextInputHandler(std::function<void(bool active)> handler) { textInputHandler_ = std::move(handler); }
    /// The text field taking typed text, or null.
    [[nodiscard]] InputField* FocusedField() const { return focused_.Get(); }
    /// Gives a text field the keyboard (the previous one ends its editing).
    void Focus(InputField& field);
    /// Takes the keyboard away from a text field, if it has it.
    void Unfocus(InputField& field);

    /// The renderer texts measure with outside drawing: the last one a canvas drew with, unless
    /// set here. Set null before destroying a renderer the engine outlives.
    void SetMeasureRenderer(IRenderer* renderer) { measureRenderer_ = renderer; }
    /// The renderer texts measure with, or null (they then estimate).
    [[nodiscard]] IRenderer* MeasureRenderer() const { return measureRenderer_; }

    /// Registers an enabled canvas (called by Canvas).
    void AddCanvas(Canvas& canvas);
    /// Unregisters a canvas (called by Canvas).
    void RemoveCanvas(Canvas& canvas);

private:
    struct PointerState {
        int fingerId = 0;
        bool down = false;
        bool dragging = false;
        float dragThreshold = kDragThreshold;
        Vector2 pressPosition;
        Vector2 lastPosition;
        Ref<GameObject> pressed;
        Ref<IPointerUpHandler> up;
        Ref<IPointerClickHandler> click;
        Ref<IBeginDragHandler> beginDrag;
        Ref<IDragHandler> drag;
        Ref<IEndDragHandler> endDrag;
    };

    void HandlePointerDown(PointerState& pointer, Vector2 position);
    void HandlePointerMove(PointerState& pointer, Vector2 position);
    void HandlePointerUp(PointerState& pointer, Vector2 position, bool canceled);
    void HandleTextEvent(const InputEvent& event);
    void HandleScroll(const InputEvent& event);
    [[nodiscard]] static PointerEventData MakeData(const PointerState& pointer, Vector2 position);
    /// The state of a finger, made (or taken over from a finger that is up) on its first event.
    [[nodiscard]] PointerState& PointerOf(int fingerId);
    void SortCanvases();

    Engine* engine_;
    std::vector<Canvas*> canvases_;  // in registration order, which breaks sorting ties like drawing does
    std::vector<Canvas*> sorted_;
    std::vector<PointerState> pointers_;  // one per finger seen, kept for reuse
    Ref<InputField> focused_;
    std::function<void(bool)> textInputHandler_;
    IRenderer* measureRenderer_ = nullptr;
};

}  // namespace engine
