/*
 * Turns queued events into one frame's touch and key state. Push only appends; BeginFrame ages
 * last frame's touches, then applies events in arrival order until one would hide a phase from the
 * frame's readers. That event and all behind it wait in deferred_ for the next call. A down and up
 * of one finger queued together thus give Began in one frame, Ended in the next, and removal in
 * the third.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::Push(const InputEvent& event) {
    queue_.push_back(event);
}

// The pointer goes into touches_, so it holds only until a touch is added or erased.
Touch* Input::FindTouch(int fingerId) {
    for (auto& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::BeginFrame() {
    // Touches that ended last frame leave; the others start as stationary.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    keysDown_.clear();
    frameEvents_.clear();

    // Events held back from the previous frame come first.
    std::swap(deferred_, queue_);
    // After the swap queue_ holds the older events and deferred_ the new ones, so appending keeps
    // arrival order.
    for (const InputEvent& e : deferred_) queue_.push_back(e);
    deferred_.clear();

    bool deferRest = false;
    for (const InputEvent& e : queue_) {
        if (deferRest) {
            deferred_.push_back(e);
            continue;
        }
        switch (e.type) {
            case InputEvent::Type::PointerDown: {
                Touch* t = FindTouch(e.fingerId);
                if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
                    deferRest = true;  // the same finger lifted and pressed again: next frame
                    deferred_.push_back(e);
                    continue;
                }
                // A repeated down for a finger already on the screen adds no second touch.
                if (!t) touches_.push_back({e.fingerId, e.position, TouchPhase::Began});
                break;
            }
            case InputEvent::Type::PointerMove:
                if (Touch* t = FindTouch(e.fingerId)) {
                    t->position = e.position;
                    // A touch that began this frame stays Began when it moves; only its position
                    // changes.
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                }
                break;
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerCancel:
                if (Touch* t = FindTouch(e.fingerId)) {
                    if (t->phase == TouchPhase::Began) {
                        // Let the press be seen for one frame before the lift.
                        deferRest = true;
                        deferred_.push_back(e);
                        continue;
                    }
                    t->position = e.position;
                    t->phase = e.type == InputEvent::Type::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
            case InputEvent::Type::KeyDown:
                // Repeats of a held key do not count as new presses.
                if (!GetKey(e.key)) {
                    keysDown_.push_back(e.key);
                    keysHeld_.push_back(e.key);
                }
                break;
            case InputEvent::Type::KeyUp:
                // keysDown_ is left alone, so a key tapped within one frame still answers
                // GetKeyDown.
                std::erase(keysHeld_, e.key);
                break;
            case InputEvent::Type::TextInput:
            case InputEvent::Type::Scroll:
                break;
            case InputEvent::Type::Quit:
                quit_ = true;
                break;
        }
        // Deferred events skip this through continue and are recorded in the frame that applies
        // them.
        frameEvents_.push_back(e);
    }
    queue_.clear();
}

bool Input::GetKeyDown(KeyCode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

bool Input::GetKey(KeyCode key) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}

}  // namespace engine
