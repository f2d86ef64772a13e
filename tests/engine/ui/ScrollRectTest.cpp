/*
 * Covers the motion of a vertical scroll view: direct positioning, dragging past an end, flinging
 * and stopping. The tests move a simulated finger or set the velocity, let frames pass, and read
 * the content's position, the normalized position and the values sent to the listener. The
 * content's y offset runs from 0 at the top to 2000 at the bottom, while the normalized position
 * runs the other way, from 1 to 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Vector2;

/// A 1000-unit tall viewport (500 px on screen) over 3000 units of content hanging from its top.
class ScrollRectTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        engine::GameObject& obj = AddRect(*canvasObject, "Scroll", {0, 0}, {800, 1000}).gameObject();
        obj.AddComponent<engine::Image>();
        scroll = &obj.AddComponent<engine::ScrollRect>();
        content = &AddRect(obj, "Content", {0, 0}, {0, 3000}, {0, 1}, {1, 1});
        // The top pivot makes the offset zero when the content's top edge meets the viewport's.
        content->pivot = {0.5f, 1.0f};
        scroll->content = content;
        scroll->onValueChanged.AddListener([this](Vector2 v) { values.push_back(v.y); });
        engine.Tick();
    }
    // Runs enough frames for a spring back to finish; the long coast after a fling asks for more.
    void Settle(int frames = 180) { engine.Step(frames); }

    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<float> values;
};

TEST_F(ScrollRectTest, NormalizedPositionSpansTopToBottom) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 2000.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // A quarter of the way up from the bottom leaves three quarters of the 2000 units scrolled:
    // 1500.
    EXPECT_NEAR(content->anchoredPosition.y, 1500.0f, 1e-3f);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.25f, 1e-5f);
    Settle(10);
    EXPECT_NEAR(content->anchoredPosition.y, 1500.0f, 1e-3f);  // in range: nothing pulls it
}

TEST_F(ScrollRectTest, DraggingPastAnEndStretchesThenSpringsBack) {
    const Vector2 center{270, 480};
    // Pull the content down at the top: it lags the finger (rubber band), then returns to the top.
    Down(center);
    // Ten steps of 20 px. The first one passes the drag threshold and starts the drag, so 180 px,
    // or 360 units, are left to pull with.
    DragPath(center, center - Vector2{0, 200}, 10);
    const float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -360.0f);  // the finger moved 360 units after the drag began
    // While stretched, the normalized position is not clamped to 0..1, which lets a listener
    // notice the overshoot.
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 1.0f);
    Up(center - Vector2{0, 200});
    Settle();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);

    // Past the bottom end likewise.
    scroll->SetVerticalNormalizedPosition(0.0f);
    // Drop the reports made so far, so that the checks below see just this drag and its return.
    values.clear();
    Down(center);
    DragPath(center, center + Vector2{0, 200}, 10);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.0f);
    Up(center + Vector2{0, 200});
    Settle();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f);
    // Exactly zero: the spring has to come to rest, not creep on by ever smaller amounts.
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    ASSERT_GT(values.size(), 10u);  // every move, stretched or springing, was reported
    EXPECT_LT(values[values.size() / 2], 0.0f);
    EXPECT_NEAR(values.back(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, FlingKeepsMovingThenSlowsToAStop) {
    // The middle leaves 1000 units of room on both sides for the fling.
    scroll->SetVerticalNormalizedPosition(0.5f);
    const Vector2 center{270, 480};
    Down(center);
    DragPath(center, center + Vector2{0, 150}, 5);  // 30 px per frame upwards
    Up(center + Vector2{0, 150});
    const float released = content->anchoredPosition.y;
    // Positive velocity carries the content up, the same direction in which its offset grows.
    EXPECT_GT(scroll->velocity.y, 0.0f);
    engine.Step(5);
    const float coasted = content->anchoredPosition.y;
    EXPECT_GT(coasted, released);
    const float speed = scroll->velocity.y;
    engine.Step(30);
    EXPECT_LT(scroll->velocity.y, speed);
    Settle(600);
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    const float rest = content->anchoredPosition.y;
    engine.Step(10);
    // Compared exactly, since content at rest must not drift at all.
    EXPECT_EQ(content->anchoredPosition.y, rest);
    EXPECT_GE(rest, coasted);
    EXPECT_LE(rest, 2000.0f + 0.5f);
}

TEST_F(ScrollRectTest, PressStopsInertiaAndStopMovementClearsIt) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Setting the velocity directly stands in for a fling and needs no drag.
    scroll->velocity = {0.0f, 3000.0f};
    engine.Tick();
    EXPECT_GT(scroll->velocity.y, 0.0f);
    Down({270, 480});
    // The press alone stops the content, before the finger moves or lifts.
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    Up({270, 480});
    scroll->velocity = {0.0f, -500.0f};
    scroll->StopMovement();
    const float y = content->anchoredPosition.y;
    engine.Step(5);
    // Had the velocity survived, these five frames would have moved the content.
    EXPECT_EQ(content->anchoredPosition.y, y);
}

TEST_F(ScrollRectTest, ShortContentStaysAtTheTop) {
    content->sizeDelta.y = 400.0f;
    // Content of 400 units in a 1000-unit viewport has no range to scroll, so there is no fraction
    // to work out and the position counts as the top.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    content->anchoredPosition.y = 300.0f;  // pushed up: springs back down to the top
    Settle();
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);
}

}  // namespace
