#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class H>
struct Found {
    H* handler = nullptr;
    Component* owner = nullptr;
    [[nodiscard]] Ref<H> AsRef() const { return handler ? Ref<H>(handler, owner) : Ref<H>(); }
};

// The nearest enabled component at or above `from` implementing H.
template <class H>
Found<H> FindHandler(GameObject* from) {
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

bool IsSelfOrAncestor(const GameObject& candidate, const GameObject* obj) {
    for (const GameObject* o = obj; o != nullptr; o = o->ParentObject()) {
        if (o == &candidate) return true;
    }
    return false;
}

}  // namespace

UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::SortCanvases() {
    sorted_.assign(canvases_.begin(), canvases_.end());
    // Insertion sort: stable like the overlay order, and it needs no scratch memory.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        size_t j = i;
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

void UiSystem::Focus(InputField& field) {
    if (focused_.Get() == &field) return;
    if (InputField* previous = focused_.Get()) {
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
    if (textInputHandler_ && !focused_) textInputHandler_(false);
}

PointerEventData UiSystem::MakeData(Vector2 position) const {
    PointerEventData data;
    data.pointerId = 0;
    data.position = position;
    data.delta = position - pointer_.lastPosition;
    data.pressPosition = pointer_.pressPosition;
    data.pressed = pointer_.pressed.Get();
    data.dragging = pointer_.dragging;
    return data;
}

void UiSystem::HandlePointerDown(Vector2 position) {
    if (pointer_.down) HandlePointerUp(pointer_.lastPosition, true);  // a lost release: end the old press
    GameObject* hit = RaycastTopmost(position);
    if (InputField* field = focused_.Get(); field && !IsSelfOrAncestor(field->gameObject(), hit)) Unfocus(*field);

    pointer_ = PointerState{};
    pointer_.down = true;
    pointer_.pressPosition = position;
    pointer_.lastPosition = position;
    if (hit) {
        if (const RectTransform* rt = hit->GetComponent<RectTransform>()) {
            if (const Canvas* canvas = rt->FindCanvas())
                pointer_.dragThreshold = kDragThreshold * canvas->ScaleFactor();
        }
    }
    const Found<IPointerDownHandler> down = FindHandler<IPointerDownHandler>(hit);
    const Found<IPointerClickHandler> click = FindHandler<IPointerClickHandler>(hit);
    const Found<IDragHandler> drag = FindHandler<IDragHandler>(hit);
    // The press belongs to the down handler, else to the click handler, else to what was hit.
    GameObject* pressed = down.owner ? &down.owner->gameObject() : (click.owner ? &click.owner->gameObject() : hit);
    pointer_.pressed = Ref<GameObject>(pressed);
    pointer_.click = click.AsRef();
    if (pressed) pointer_.up = FindHandler<IPointerUpHandler>(pressed).AsRef();
    Ref<IInitializePotentialDragHandler> potential;
    if (drag.owner) {
        GameObject& dragObject = drag.owner->gameObject();
        pointer_.drag = drag.AsRef();
        pointer_.beginDrag = HandlerOn<IBeginDragHandler>(dragObject);
        pointer_.endDrag = HandlerOn<IEndDragHandler>(dragObject);
        potential = HandlerOn<IInitializePotentialDragHandler>(dragObject);
    }

    const PointerEventData data = MakeData(position);
    if (IInitializePotentialDragHandler* p = potential.Get()) p->OnInitializePotentialDrag(data);
    if (down.handler) {
        if (Ref<IPointerDownHandler> ref = down.AsRef()) ref->OnPointerDown(data);
    }
}

void UiSystem::HandlePointerMove(Vector2 position) {
    if (!pointer_.down) return;
    if (!pointer_.dragging && pointer_.drag &&
        Vector2::Distance(position, pointer_.pressPosition) > pointer_.dragThreshold) {
        pointer_.dragging = true;
        const PointerEventData data = MakeData(position);
        if (IBeginDragHandler* begin = pointer_.beginDrag.Get()) begin->OnBeginDrag(data);
    }
    if (pointer_.dragging) {
        const PointerEventData data = MakeData(position);
        if (IDragHandler* drag = pointer_.drag.Get()) drag->OnDrag(data);
    }
    pointer_.lastPosition = position;
}

void UiSystem::HandlePointerUp(Vector2 position, bool canceled) {
    if (!pointer_.down) return;
    if (!canceled && !(position == pointer_.lastPosition)) HandlePointerMove(position);
    const PointerEventData data = MakeData(position);
    const PointerState state = pointer_;
    pointer_ = PointerState{};
    pointer_.lastPosition = position;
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

void UiSystem::HandleTextEvent(const InputEvent& event) {
    InputField* field = focused_.Get();
    if (!field) return;
    if (event.type == InputEvent::Type::TextInput) {
        const size_t length = strnlen(event.text.data(), event.text.size());
        field->AppendText(std::string_view(event.text.data(), length));
    } else if (event.key == KeyCode::Backspace) {
        field->DeleteLastCharacter();
    } else if (event.key == KeyCode::Return) {
        Unfocus(*field);
    }
}

void UiSystem::DispatchEvents() {
    const std::vector<InputEvent>& events = engine_->input().FrameEvents();
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (e.fingerId == 0) HandlePointerDown(e.position);
                break;
            case InputEvent::Type::PointerMove:
                if (e.fingerId == 0) HandlePointerMove(e.position);
                break;
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerCancel:
                if (e.fingerId == 0) HandlePointerUp(e.position, e.type == InputEvent::Type::PointerCancel);
                break;
            case InputEvent::Type::TextInput:
            case InputEvent::Type::KeyDown:
                HandleTextEvent(e);
                break;
            case InputEvent::Type::KeyUp:
            case InputEvent::Type::Quit:
                break;
        }
    }
}

}  // namespace engine
