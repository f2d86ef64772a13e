#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

/// Where a touch is in its life in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen as seen in the current frame (screen pixels, origin bottom left).
struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

/// Turns the backend's raw events into per-frame touch and key state. A press and a lift of the
/// same finger that arrive between two frames are seen in two frames (began, then ended), so no
/// tap is lost.
class Input {
public:
    /// Queues an event from the backend; it takes effect at the next frame.
    void Push(const InputEvent& event);
    /// Applies the queued events (called by the engine at the start of each frame).
    void BeginFrame();

    /// Fingers on the screen this frame, in the order they went down.
    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// A finger by index; index 0 is the first finger.
    [[nodiscard]] const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    /// The key went down this frame.
    [[nodiscard]] bool GetKeyDown(KeyCode key) const;
    /// The key is held.
    [[nodiscard]] bool GetKey(KeyCode key) const;
    /// Events applied this frame, in arrival order (the UI routes pointer and text events from these).
    [[nodiscard]] const std::vector<InputEvent>& FrameEvents() const { return frameEvents_; }
    /// A quit was asked for (window closed).
    [[nodiscard]] bool QuitRequested() const { return quit_; }

private:
    Touch* FindTouch(int fingerId);

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> deferred_;
    std::vector<InputEvent> frameEvents_;
    std::vector<Touch> touches_;
    std::vector<KeyCode> keysDown_;
    std::vector<KeyCode> keysHeld_;
    bool quit_ = false;
};

}  // namespace engine
