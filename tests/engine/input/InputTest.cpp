/*
 * Drives the input state with hand-made events and checks what game code would read in each frame.
 * Push only queues an event; BeginFrame applies the queue and moves touches and keys on to their
 * next state, so each expectation follows a BeginFrame. Ended and cancelled touches stay readable
 * for one frame before they disappear.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::TouchPhase;

// Fills in only the pointer fields; the key field keeps its default.
InputEvent Pointer(InputEvent::Type type, int finger, float x, float y) {
    InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.position = {x, y};
    return e;
}

TEST(Input, TouchPhasesFollowTheFingerFrameByFrame) {
    Input input;
    input.Push(Pointer(InputEvent::Type::PointerDown, 0, 10, 20));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // No event was queued, so the frame itself turns Began into Stationary.
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.Push(Pointer(InputEvent::Type::PointerMove, 0, 15, 25));
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (engine::Vector2{15, 25}));
    input.Push(Pointer(InputEvent::Type::PointerUp, 0, 16, 25));
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // The lifted finger was still counted during its Ended frame and is dropped only by this next
    // one.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, APressAndLiftBetweenTwoFramesAreSeenInTwoFrames) {
    Input input;
    input.Push(Pointer(InputEvent::Type::PointerDown, 0, 5, 5));
    // Both events are queued before any frame begins. Applying them together would hide the press
    // from code that polls once per frame.
    input.Push(Pointer(InputEvent::Type::PointerUp, 0, 5, 5));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    ASSERT_EQ(input.FrameEvents().size(), 1u);  // the lift waits for the next frame
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.FrameEvents().size(), 1u);
}

TEST(Input, TheFirstFingerStaysFirstAndACancelIsNotALift) {
    Input input;
    // The ids 3 and 7 differ from the indices 0 and 1, so mixing up finger id and touch index
    // would fail here.
    input.Push(Pointer(InputEvent::Type::PointerDown, 3, 1, 1));
    input.Push(Pointer(InputEvent::Type::PointerDown, 7, 2, 2));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    input.Push(Pointer(InputEvent::Type::PointerCancel, 3, 1, 1));
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    // Once the cancelled touch is gone, finger 7 moves from index 1 to index 0.
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
}

TEST(Input, TheBackKeyIsDownForOneFrameAndHeldUntilReleased) {
    Input input;
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = KeyCode::Escape;
    input.Push(down);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    input.Push(down);  // a repeat while held is not a new press
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    // Copying the press keeps the same key code, so the release applies to Escape.
    InputEvent up = down;
    up.type = InputEvent::Type::KeyUp;
    input.Push(up);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    input.Push(quit);
    input.BeginFrame();
    EXPECT_TRUE(input.QuitRequested());
}

}  // namespace
