/*
 * Takes the frame's input events in order and calls the handlers of the UI objects they concern.
 * Pointer events go through a per-finger PointerState: the press raycasts the canvases and stores
 * the handlers it finds, and later moves and the release use those stored handlers instead of
 * searching again. Only a click raycasts once more, to compare what lies under the release. Typed
 * text and keys go to the one focused InputField, which a press outside it unfocuses. Handlers are
 * kept as Refs and checked before each call, as a callback may change the UI.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Pairs the interface pointer with the component it came from: the Ref needs both, and
// HandlePointerDown uses the owner to reach the game object.
template <class H>
struct Found {
    H* handler = nullptr;
    Component* owner = nullptr;
    [[nodiscard]] Ref<H> AsRef() const { return handler ? Ref<H>(handler, owner) : Ref<H>(); }
};

// The nearest enabled component at or above `from` implementing H.
template <class H>
Found<H> FindHandler(GameObject* from) {
    // Tries the components of one object in order before moving to its parent; a null start, as
    // from a raycast that hit nothing, gives an empty result.
    for (GameObject* o = from; o != nullptr; o = o->ParentObject()) {
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (H* h = c->template As<H>()) return {h, c.get()};
        }
    }
    return {};
}

// An enabled component of exactly this object implementing H.
template <class H>
Ref<H> HandlerOn(GameObject& obj) {
    for (const auto& c : obj.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (H* h = c->template As<H>()) return Ref<H>(h, c.get());
    }
    return {};
}

// An object counts as its own ancestor, and a null `obj` gives false.
bool IsSelfOrAncestor(const GameObject& candidate, const GameObject* obj) {
    for (const GameObject* o = obj; o != nullptr; o = o->ParentObject()) {
        if (o == &candidate) return true;
    }
    return false;
}

}  // namespace

UiSystem::~UiSystem() = default;

// Adding a canvas twice has no effect. The pointer is not owned, so a canvas must be removed
// before it is destroyed.
void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

// Works on a copy, so `canvases_` keeps its registration order. It runs before each raycast, so a
// changed `sortingOrder` counts at once.
void UiSystem::SortCanvases() {
    sorted_.assign(canvases_.begin(), canvases_.end());
    // Insertion sort: stable like the overlay order, and it needs no scratch memory.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        size_t j = i;
        // Strictly greater, so equal orders keep their registration order: orders 5, 1, 5 become
        // 1, then the first 5, then the last. RaycastTopmost walks backwards and so asks the later
        // registered of two equals first.
        while (j > 0 && sorted_[j - 1]->sortingOrder > c->sortingOrder) {
            sorted_[j] = sorted_[j - 1];
            --j;
        }
        sorted_[j] = c;
    }
}

GameObject* UiSystem::RaycastTopmost(Vector2 screenPoint) {
    SortCanvases();
    // The canvas drawn last is on top.
    for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
        if (GameObject* hit = (*it)->Raycast(screenPoint)) return hit;
    }
    return nullptr;
}

std::optional<Vector2> UiSystem::ScreenCenterOf(GameObject& obj) const {
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt || !rt->FindCanvas()) return std::nullopt;
    return rt->WorldCenter().XY();
}

std::optional<Rect> UiSystem::ScreenRectOf(GameObject& obj) const {
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt || !rt->FindCanvas()) return std::nullopt;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float left = corners[0].x;
    float right = corners[0].x;
    float bottom = corners[0].y;
    float top = corners[0].y;
    // Taking the extremes of all corners also covers a rotated rect: a square of side 100 turned
    // by 45 degrees gives a box about 141 wide.
    for (const Vector3& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return Rect{left, bottom, right - left, top - bottom};
}

// Moving between fields calls the platform hook with true again but not with false first, so the
// keyboard is not told to hide in between.
void UiSystem::Focus(InputField& field) {
    if (focused_.Get() == &field) return;
    if (InputField* previous = focused_.Get()) {
        // Cleared before the callback, so FocusedField() no longer returns the old field while it
        // ends its editing.
        focused_.Reset();
        previous->OnFocusLost();
    }
    focused_ = Ref<InputField>(&field);
    if (textInputHandler_) textInputHandler_(true);
}

void UiSystem::Unfocus(InputField& field) {
    if (focused_.Get() != &field) return;
    focused_.Reset();
    field.OnFocusLost();
    // OnFocusLost may have given the focus to another field; the keyboard is then left showing.
    if (textInputHandler_ && !focused_) textInputHandler_(false);
}

// A slot that already has this id wins, even if the finger is up; otherwise the first slot not
// down is reset and reused. Growing the vector can move the slots, so a returned reference must
// not be kept across another call.
UiSystem::PointerState& UiSystem::PointerOf(int fingerId) {
    PointerState* free = nullptr;
    for (PointerState& p : pointers_) {
        if (p.fingerId == fingerId) return p;
        if (!p.down && !free) free = &p;
    }
    // A finger not seen before takes the place of one that is up, so the list stays as long as
    // the most fingers ever down at once, whatever ids the platform hands out.
    if (!free) free = &pointers_.emplace_back();
    *free = PointerState{};
    free->fingerId = fingerId;
    return *free;
}

// The delta is measured from `lastPosition`, so callers update that only after making the data.
PointerEventData UiSystem::MakeData(const PointerState& pointer, Vector2 position) {
    PointerEventData data;
    data.pointerId = pointer.fingerId;
    data.position = position;
    data.delta = position - pointer.lastPosition;
    data.pressPosition = pointer.pressPosition;
    data.pressed = pointer.pressed.Get();
    data.dragging = pointer.dragging;
    return data;
}

void UiSystem::HandlePointerDown(PointerState& pointer, Vector2 position) {
    if (pointer.down) HandlePointerUp(pointer, pointer.lastPosition, true);  // a lost release: end the old press
    GameObject* hit = RaycastTopmost(position);
    // A press on the field or one of its children keeps the focus; a press on nothing takes it
    // away.
    if (InputField* field = focused_.Get(); field && !IsSelfOrAncestor(field->gameObject(), hit)) Unfocus(*field);

    const int fingerId = pointer.fingerId;
    // Drops the handlers and drag flag of any earlier press; only the finger's id is carried over.
    pointer = PointerState{};
    pointer.fingerId = fingerId;
    pointer.down = true;
    pointer.pressPosition = position;
    pointer.lastPosition = position;
    if (hit) {
        if (const RectTransform* rt = hit->GetComponent<RectTransform>()) {
            // Scaled to screen pixels: at a canvas scale of 2 the finger must travel more than 20
            // pixels.
            if (const Canvas* canvas = rt->FindCanvas()) pointer.dragThreshold = kDragThreshold * canvas->ScaleFactor();
        }
    }
    const Found<IPointerDownHandler> down = FindHandler<IPointerDownHandler>(hit);
    const Found<IPointerClickHandler> click = FindHandler<IPointerClickHandler>(hit);
    const Found<IDragHandler> drag = FindHandler<IDragHandler>(hit);
    // The press belongs to the down handler, else to the click handler, else to what was hit.
    GameObject* pressed = down.owner ? &down.owner->gameObject() : (click.owner ? &click.owner->gameObject() : hit);
    pointer.pressed = Ref<GameObject>(pressed);
    pointer.click = click.AsRef();
    // Searched from the pressed object, not from the hit, so an up handler on a child below it is
    // passed over.
    if (pressed) pointer.up = FindHandler<IPointerUpHandler>(pressed).AsRef();
    Ref<IInitializePotentialDragHandler> potential;
    if (drag.owner) {
        // The begin, end and potential-drag handlers must sit on the very object that has the drag
        // handler; those on its parents are not looked for, and without a drag handler none of
        // them is called.
        GameObject& dragObject = drag.owner->gameObject();
        pointer.drag = drag.AsRef();
        pointer.beginDrag = HandlerOn<IBeginDragHandler>(dragObject);
        pointer.endDrag = HandlerOn<IEndDragHandler>(dragObject);
        potential = HandlerOn<IInitializePotentialDragHandler>(dragObject);
    }

    const PointerEventData data = MakeData(pointer, position);
    if (IInitializePotentialDragHandler* p = potential.Get()) p->OnInitializePotentialDrag(data);
    if (down.handler) {
        if (Ref<IPointerDownHandler> ref = down.AsRef()) ref->OnPointerDown(data);
    }
}

void UiSystem::HandlePointerMove(PointerState& pointer, Vector2 position) {
    if (!pointer.down) return;
    // Distance is taken from the press, not the last move. With a threshold of 10, a press at x
    // 100 followed by moves to 106 and 112 starts the drag at 112. That event calls both
    // OnBeginDrag and OnDrag, with a delta of 6.
    if (!pointer.dragging && pointer.drag &&
        Vector2::Distance(position, pointer.pressPosition) > pointer.dragThreshold) {
        pointer.dragging = true;
        const PointerEventData data = MakeData(pointer, position);
        if (IBeginDragHandler* begin = pointer.beginDrag.Get()) begin->OnBeginDrag(data);
    }
    if (pointer.dragging) {
        const PointerEventData data = MakeData(pointer, position);
        if (IDragHandler* drag = pointer.drag.Get()) drag->OnDrag(data);
    }
    pointer.lastPosition = position;
}

// Sends up, then click or end of drag. A canceled release still sends up, and the end of a running
// drag, but never a click.
void UiSystem::HandlePointerUp(PointerState& pointer, Vector2 position, bool canceled) {
    if (!pointer.down) return;
    // A release away from the last position counts as a move first, so a quick flick with no move
    // event between can still become a drag and lose its click.
    if (!canceled && !(position == pointer.lastPosition)) HandlePointerMove(pointer, position);
    const PointerEventData data = MakeData(pointer, position);
    // The handlers run from a copy, with the slot already reset, so during the callbacks this
    // finger counts as up.
    const PointerState state = pointer;
    pointer = PointerState{};
    pointer.fingerId = state.fingerId;
    pointer.lastPosition = position;
    if (IPointerUpHandler* up = state.up.Get()) up->OnPointerUp(data);
    if (!canceled && !state.dragging && state.click) {
        // The click needs the release over the same click handler that was under the press.
        const Found<IPointerClickHandler> now = FindHandler<IPointerClickHandler>(RaycastTopmost(position));
        if (IPointerClickHandler* click = state.click.Get(); click && now.handler == click) click->OnPointerClick(data);
    }
    if (state.dragging) {
        if (IEndDragHandler* end = state.endDrag.Get()) end->OnEndDrag(data);
    }
}

void UiSystem::HandleScroll(const InputEvent& event) {
    const Found<IScrollHandler> handler = FindHandler<IScrollHandler>(RaycastTopmost(event.position));
    if (!handler.handler) return;
    PointerEventData data;
    data.position = event.position;
    data.scrollDelta = event.scroll;
    if (Ref<IScrollHandler> ref = handler.AsRef()) ref->OnScroll(data);
}

bool UiSystem::TakesTapAtCenter(GameObject& obj) {
    if (!obj.ActiveInHierarchy()) return false;
    const std::optional<Vector2> center = ScreenCenterOf(obj);
    if (!center || center->x < 0.0f || center->y < 0.0f || center->x >= static_cast<float>(engine_->ScreenWidth()) ||
        center->y >= static_cast<float>(engine_->ScreenHeight())) {
        return false;
    }
    // A hit on a child, such as a button's label, counts because the walk up from it reaches
    // `obj`.
    return IsSelfOrAncestor(obj, RaycastTopmost(*center));
}

// Leaves the finger states and the focus alone; only the handlers are called, in the order of a
// real tap.
void UiSystem::Tap(GameObject& obj, int pointerId) {
    if (!obj.ActiveInHierarchy()) return;
    PointerEventData data;
    data.pointerId = pointerId;
    if (const std::optional<Vector2> center = ScreenCenterOf(obj)) data.position = data.pressPosition = *center;
    data.pressed = &obj;
    data.hovered = &obj;
    // Each handler is looked up afresh: a handler may hide or change the object.
    if (Ref<IPointerDownHandler> down = FindHandler<IPointerDownHandler>(&obj).AsRef()) down->OnPointerDown(data);
    if (Ref<IPointerUpHandler> up = FindHandler<IPointerUpHandler>(&obj).AsRef()) up->OnPointerUp(data);
    if (Ref<IPointerClickHandler> click = FindHandler<IPointerClickHandler>(&obj).AsRef()) click->OnPointerClick(data);
}

// Ends the old press with an up at the finger's last position, then presses again at the same
// spot.
void UiSystem::HandOverPresses(GameObject& holder) {
    for (PointerState& pointer : pointers_) {
        const GameObject* pressed = pointer.pressed.Get();
        if (!pointer.down || pressed == nullptr || !IsSelfOrAncestor(holder, pressed)) continue;
        const Vector2 at = pointer.lastPosition;
        if (IPointerUpHandler* up = pointer.up.Get()) up->OnPointerUp(MakeData(pointer, at));
        // Cleared first, or HandlePointerDown would take the old press for a lost release and send
        // a second up.
        pointer.down = false;
        HandlePointerDown(pointer, at);
        // Without these handlers a later release sends only up, and moves cannot start a drag.
        pointer.click = {};
        pointer.beginDrag = {};
        pointer.drag = {};
        pointer.endDrag = {};
    }
}

void UiSystem::HandleTextEvent(const InputEvent& event) {
    InputField* field = focused_.Get();
    if (!field) return;
    if (event.type == InputEvent::Type::TextInput) {
        // The text may fill the whole array without a terminating zero, so the search for one is
        // bounded by its size.
        const size_t length = strnlen(event.text.data(), event.text.size());
        field->AppendText(std::string_view(event.text.data(), length));
    } else if (event.key == KeyCode::Backspace) {
        field->DeleteLastCharacter();
    } else if (event.key == KeyCode::Return) {
        Unfocus(*field);
    } else if (event.key == KeyCode::Paste) {
        field->AppendText(engine_->clipboard().GetText());  // line breaks and other control characters are dropped
    }
}

// Events are handled one by one rather than by their final state, so a press and release within
// one frame still make a click.
void UiSystem::DispatchEvents() {
    const std::vector<InputEvent>& events = engine_->input().FrameEvents();
    for (const InputEvent& e : events) {
        switch (e.type) {
            // Each event looks its finger up afresh: only this loop adds to the list, never a handler.
            case InputEvent::Type::PointerDown:
                HandlePointerDown(PointerOf(e.fingerId), e.position);
                break;
            case InputEvent::Type::PointerMove:
                HandlePointerMove(PointerOf(e.fingerId), e.position);
                break;
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerCancel:
                HandlePointerUp(PointerOf(e.fingerId), e.position, e.type == InputEvent::Type::PointerCancel);
                break;
            case InputEvent::Type::TextInput:
            case InputEvent::Type::KeyDown:
                HandleTextEvent(e);
                break;
            case InputEvent::Type::Scroll:
                HandleScroll(e);
                break;
            case InputEvent::Type::KeyUp:
            case InputEvent::Type::Quit:
                break;
        }
    }
}

}  // namespace engine
