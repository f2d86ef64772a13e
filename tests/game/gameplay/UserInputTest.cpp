/*
 * Drives the on-screen buttons and the touch service with input events, and checks what a frame's
 * update would see. Events are queued first and take effect at the next engine tick, so most tests
 * push, tick and then query. The button tests reach the same state in two ways, through the
 * buttons themselves and through UserInput's numeric key codes. The touch tests read all queries
 * of one frame together, because a down, a lift and a tap are reported only in the frame where
 * they happen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/gameplay/MyInput.h"
#include "game/gameplay/UserInput.h"
#include "game/gameplay/UserInputButton.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/Fingers.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;
using game::MyInput;
using game::UserInput;
using game::UserInputButton;

// The service and its two buttons on a canvas, side by side, where fingers can press them.
struct UserInputButtonTest : uitest::UiFixture {
    // Members are initialised in the order of declaration. The service must stay above the two
    // buttons, because MakeButton uses it as their parent.
    UserInput& input = AddRect(*canvasObject, "UserInput", {0, 0}, {1080, 1920}).gameObject().AddComponent<UserInput>();
    UserInputButton& left = MakeButton("Left", -300.0f);
    UserInputButton& right = MakeButton("Right", 300.0f);

    UserInputButtonTest() {
        input.btnLeft = &left;
        input.btnRight = &right;
    }
    UserInputButton& MakeButton(const std::string& name, float x) {
        GameObject& obj = AddRect(input.gameObject(), name, {x, 0}, {300, 300}).gameObject();
        obj.AddComponent<engine::Image>();
        return obj.AddComponent<UserInputButton>();
    }
    // A finger going down or lifting on a button, seen at the next frame.
    void Press(UserInputButton& b, int finger = 0) { test::Press(engine, b.gameObject(), finger); }
    void Lift(UserInputButton& b, int finger = 0) { test::Lift(engine, b.gameObject(), finger); }
    // What the frame update saw, sampled after the frame.
    struct Seen {
        bool down;
        bool held;
        bool operator==(const Seen&) const = default;
    };
    Seen TickAndSee(UserInputButton& b) {
        // The two queries are read only after the tick, since a queued press or lift has no effect
        // on the button before that.
        engine.Tick();
        return {b.GetKeyDown(), b.GetKey()};
    }
};

TEST_F(UserInputButtonTest, APressPulsesForExactlyOneFrameThenOnlyHolds) {
    EXPECT_EQ(UserInput::Instance.Get(), &input);
    Press(right);
    EXPECT_EQ(TickAndSee(right), (Seen{true, true}));
    EXPECT_EQ(TickAndSee(right), (Seen{false, true}));
    EXPECT_EQ(TickAndSee(right), (Seen{false, true}));
    Lift(right);
    EXPECT_EQ(TickAndSee(right), (Seen{false, false}));
    Press(right);  // a second press pulses again
    EXPECT_EQ(TickAndSee(right), (Seen{true, true}));
}

TEST_F(UserInputButtonTest, TwoFingersOnOneButtonHoldItUntilBothHaveLifted) {
    Press(left, 0);
    EXPECT_EQ(TickAndSee(left), (Seen{true, true}));
    Press(left, 1);
    EXPECT_EQ(TickAndSee(left), (Seen{false, true}));  // no second pulse while it is held
    // The finger that pressed first lifts first, so the hold must depend on whether some finger is
    // still down, not on the one that started it.
    Lift(left, 0);
    EXPECT_EQ(TickAndSee(left), (Seen{false, true}));
    Lift(left, 1);
    EXPECT_EQ(TickAndSee(left), (Seen{false, false}));
}

// The input holds a lift back a frame when its press came in the same one, so the quickest tap
// still gives the update a press to see.
TEST_F(UserInputButtonTest, APressAndLiftBetweenTwoUpdatesAreSeenAsAPressThenALift) {
    Press(left);
    Lift(left);
    EXPECT_EQ(TickAndSee(left), (Seen{true, true}));
    EXPECT_EQ(TickAndSee(left), (Seen{false, false}));
}

TEST_F(UserInputButtonTest, KeyCodesNameTheButtonsAndNothingElseAnswers) {
    Press(right, 0);
    engine.Tick();
    // Code 275 stands for the right button and 276 for the left one.
    EXPECT_TRUE(input.GetKeyDown(275));
    EXPECT_TRUE(input.GetKey(275));
    EXPECT_FALSE(input.GetKeyDown(276));
    EXPECT_FALSE(input.GetKey(276));
    Press(left, 1);
    engine.Tick();
    EXPECT_TRUE(input.GetKeyDown(276));
    // The right button is still held from the earlier frame, so its pulse is over while the left
    // one's begins.
    EXPECT_FALSE(input.GetKeyDown(275));
    // Both buttons are held at this point, so a false answer comes from the code and not from idle
    // buttons. The list takes the neighbours of 275 and 276, a negated code, and 275 + 65536,
    // which would turn into 275 if the code were cut to 16 bits.
    for (const int code : {0, 27, 273, 274, 277, -275, 275 + 65536}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(input.GetKey(code));
        EXPECT_FALSE(input.GetKeyDown(code));
    }
}

TEST_F(UserInputButtonTest, KeyboardArrowsHaveNoEffect) {
    for (const KeyCode key : {KeyCode::RightArrow, KeyCode::LeftArrow}) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = key;
        engine.input().Push(e);
    }
    engine.Tick();
    // This proves that the key event reached the engine, so the false answers below mean the
    // service ignores the keyboard, not that the event was lost.
    EXPECT_TRUE(engine.input().GetKeyDown(KeyCode::RightArrow));
    EXPECT_FALSE(input.GetKeyDown(275));
    EXPECT_FALSE(input.GetKey(276));
}

TEST_F(UserInputButtonTest, ButtonsMissingAnswerFalse) {
    // Two ways of missing are covered: the right button is unset, while the left one is destroyed
    // without its field in the service being cleared here.
    input.btnRight = nullptr;
    engine.Destroy(left.gameObject());
    engine.Tick();
    EXPECT_FALSE(input.GetKey(275));
    EXPECT_FALSE(input.GetKey(276));
}

TEST_F(UserInputButtonTest, APressAfterTheControlsWereHiddenWhileHeldStillPulses) {
    Press(right);
    engine.Step(2);
    input.gameObject().SetActive(false);  // hidden while held (a death)
    Lift(right);                          // released while hidden: no update sees it
    engine.Step(2);
    input.gameObject().SetActive(true);
    // If the earlier hold had survived the hiding, this press would count as a second finger on a
    // held button, and that gives no pulse.
    Press(right);
    EXPECT_EQ(TickAndSee(right), (Seen{true, true}));
}

// --- through the UI's real pointer events ---

class UserInputButtonUiTest : public uitest::UiFixture {};

TEST_F(UserInputButtonUiTest, PointerEventsOnTheButtonDriveItsState) {
    GameObject& obj = AddRect(*canvasObject, "Right", {300, 0}, {300, 300}).gameObject();
    obj.AddComponent<engine::Image>();
    auto& button = obj.AddComponent<UserInputButton>();
    engine.Tick();
    const Vector2 at = Center(obj);
    Down(at);
    // The pulse is there before the explicit tick and gone after it, while the hold lasts until
    // the pointer is released.
    EXPECT_TRUE(button.GetKeyDown());
    engine.Tick();
    EXPECT_FALSE(button.GetKeyDown());
    EXPECT_TRUE(button.GetKey());
    Up(at + Vector2{400, 0});  // released elsewhere: still the end of the press
    EXPECT_FALSE(button.GetKey());
}

// --- touch service ---

struct MyInputTest : ::testing::Test {
    engine::Engine engine{engine::EngineConfig{540, 960}};
    MyInput& touch = engine.CreateObject("MyInput").AddComponent<MyInput>();

    // Only queues the event. Use Frame when the event should also be processed, as it ticks the
    // engine right after.
    void Send(InputEvent::Type type, Vector2 position, int finger = 0) {
        InputEvent e;
        e.type = type;
        e.fingerId = finger;
        e.position = position;
        engine.input().Push(e);
    }
    void Frame(InputEvent::Type type, Vector2 position, int finger = 0) {
        Send(type, position, finger);
        engine.Tick();
    }
    // Every touch query of this frame at once.
    struct Report {
        bool down;
        bool up;
        bool tap;
        Vector2 downPos;
        Vector2 upPos;
        Vector2 tapPos;
    };
    Report Query() const {
        // The report starts out zeroed, so a position that a query does not fill in reads as (0,
        // 0).
        Report r{};
        r.down = touch.IsTouchDown(r.downPos);
        r.up = touch.IsTouchUp(r.upPos);
        r.tap = touch.IsTouch(r.tapPos);
        return r;
    }
};

TEST_F(MyInputTest, DownAndUpOfTheFirstFingerWithTheirPositions) {
    EXPECT_EQ(MyInput::Instance.Get(), &touch);
    Report r = Query();
    EXPECT_FALSE(r.down || r.up || r.tap);
    EXPECT_EQ(r.downPos, Vector2(0, 0));

    Frame(InputEvent::Type::PointerDown, {100, 200});
    // A query's result holds for the current frame only, so the report is taken again after each
    // Frame call.
    r = Query();
    EXPECT_TRUE(r.down);
    EXPECT_FALSE(r.up);
    EXPECT_EQ(r.downPos, Vector2(100, 200));

    Frame(InputEvent::Type::PointerMove, {101, 200});
    r = Query();
    // The return value and the position are separate answers: the finger did not go down in this
    // frame, yet its current place is still filled in.
    EXPECT_FALSE(r.down);
    EXPECT_EQ(r.downPos, Vector2(101, 200));  // a finger on the screen reports where it is

    Frame(InputEvent::Type::PointerUp, {101, 200});
    r = Query();
    EXPECT_TRUE(r.up);
    EXPECT_TRUE(r.tap);
    EXPECT_EQ(r.upPos, Vector2(101, 200));
    EXPECT_EQ(r.tapPos, Vector2(101, 200));
}

TEST_F(MyInputTest, ATapNeedsTheLiftWithinThreePixelsOfTheTouchDown) {
    struct Case {
        Vector2 lift;
        bool tap;
    };
    const Vector2 start{200, 300};
    // The limit is strict and measured in a straight line. A lift 2.9 pixels away is a tap and one
    // exactly 3 away is not. The lift at (202.2, 302.2) is under 3 on each axis, but its distance
    // is about 3.11, so it fails too.
    for (const Case c : {Case{{200, 300}, true}, Case{{202.9f, 300}, true}, Case{{200, 297.1f}, true},
                         Case{{203, 300}, false}, Case{{202.2f, 302.2f}, false}, Case{{260, 300}, false}}) {
        SCOPED_TRACE(testing::Message() << c.lift.x << "," << c.lift.y);
        Frame(InputEvent::Type::PointerDown, start);
        Frame(InputEvent::Type::PointerUp, c.lift);
        const Report r = Query();
        EXPECT_TRUE(r.up);
        EXPECT_EQ(r.tap, c.tap);
        // The extra frame lets the lifted touch leave the input, so the next case starts with no
        // finger on the screen.
        engine.Tick();
    }
}

TEST_F(MyInputTest, ACancelledTouchIsNotALift) {
    Frame(InputEvent::Type::PointerDown, {50, 50});
    Frame(InputEvent::Type::PointerCancel, {50, 50});
    const Report r = Query();
    // The touch ended exactly where it began, so only the kind of event keeps it from counting as
    // a lift and a tap.
    EXPECT_FALSE(r.up);
    EXPECT_FALSE(r.tap);
}

TEST_F(MyInputTest, OnlyTheFirstFingerCounts) {
    Frame(InputEvent::Type::PointerDown, {100, 100}, 0);
    Frame(InputEvent::Type::PointerDown, {400, 400}, 1);
    Report r = Query();
    // A finger did go down in this frame, but it was the second one. The position filled in is
    // still that of the first finger.
    EXPECT_FALSE(r.down);
    EXPECT_EQ(r.downPos, Vector2(100, 100));
    Frame(InputEvent::Type::PointerUp, {400, 400}, 1);
    r = Query();
    EXPECT_FALSE(r.up);
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(100, 100, 0));
}

TEST_F(MyInputTest, WhileLockedNothingIsReportedAndThePointerRepeats) {
    Frame(InputEvent::Type::PointerDown, {10, 20});
    // This call matters for what follows: it makes (10, 20) the last reported position, which is
    // the one repeated while locked.
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(10, 20, 0));
    touch.Lock();
    Frame(InputEvent::Type::PointerUp, {10, 20});
    Report r = Query();
    EXPECT_FALSE(r.up || r.tap);
    EXPECT_EQ(r.upPos, Vector2(0, 0));
    EXPECT_EQ(r.tapPos, Vector2(0, 0));
    Frame(InputEvent::Type::PointerDown, {300, 400});
    r = Query();
    EXPECT_FALSE(r.down);
    EXPECT_EQ(r.downPos, Vector2(0, 0));
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(10, 20, 0));
    touch.Unlock();
    // No tick lies between the unlock and this query, so the position of the finger already on the
    // screen is available at once.
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(300, 400, 0));
}

TEST_F(MyInputTest, PointerPositionRepeatsTheLastOneReportedNeverMinusOne) {
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(0, 0, 0));
    Frame(InputEvent::Type::PointerDown, {0, 0});  // the corner is on the screen
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(0, 0, 0));
    Frame(InputEvent::Type::PointerMove, {539, 959});
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(539, 959, 0));
    // The screen is 540 wide, so x runs from 0 to 539 and 540 is the first position outside it.
    // The last position inside is repeated instead.
    Frame(InputEvent::Type::PointerMove, {540, 100});  // off the right edge
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(539, 959, 0));
    Frame(InputEvent::Type::PointerMove, {20, 30});
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(20, 30, 0));
    Frame(InputEvent::Type::PointerUp, {20, 30});
    engine.Tick();  // no finger on the screen any more
    EXPECT_EQ(engine.input().TouchCount(), 0);
    // The input no longer has a touch to read, so this value can only come from what the service
    // remembered.
    EXPECT_EQ(touch.GetPointerPosition(), Vector3(20, 30, 0));
}

TEST_F(MyInputTest, BackButtonIsTheEscapeKeyGoingDownThisFrame) {
    EXPECT_FALSE(touch.GetButtonBackDown());
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = KeyCode::Escape;
    engine.input().Push(e);
    engine.Tick();
    EXPECT_TRUE(touch.GetButtonBackDown());
    // No KeyUp was sent, so the key still counts as held, and only the change from up to down may
    // be reported.
    engine.Tick();  // still held, no longer going down
    EXPECT_FALSE(touch.GetButtonBackDown());
}

}  // namespace
