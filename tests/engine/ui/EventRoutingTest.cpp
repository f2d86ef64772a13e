/*
 * Checks how the UI system turns raw pointer input into presses, releases, clicks and drags on
 * scene objects. Each test builds rects on the fixture's canvas, ticks the engine, sends input in
 * screen pixels, then compares click counters or an ordered event log with what the routing should
 * have produced. The object pressed first is remembered for each finger: it receives the release
 * wherever that happens, while a click also needs the release to land on it. Sizes are given in
 * reference units, which are half a screen pixel on this 540 x 960 screen, so (270, 480) is the
 * screen centre.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::PointerEventData;
using engine::Vector2;

/// Logs every pointer event it is handed.
class PointerLog : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
public:
    // Only the address of the log is kept, so several components can append to one vector and the
    // test sees the order of events across objects.
    explicit PointerLog(std::vector<std::string>& log) : log_(&log) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }

private:
    // An entry is the object's name, a colon and the event, such as "A:down".
    void Note(const char* what) { log_->push_back(gameObject().name + ":" + what); }
    std::vector<std::string>* log_;
};

class EventRoutingTest : public uitest::UiFixture {};

TEST_F(EventRoutingTest, PressGoesToTheTopmostOfOverlappingElements) {
    int clicksA = 0, clicksB = 0;
    // 400 units are 200 px here, so A reaches 100 px to each side of x = 270.
    Button& a = AddButton(*canvasObject, "A", {0, 0}, {400, 200}, &clicksA);
    Button& b = AddButton(*canvasObject, "B", {100, 0}, {400, 200}, &clicksB);
    engine.Tick();
    // Both cover the screen centre; B comes later in the hierarchy, so it is drawn over A.
    EXPECT_EQ(engine.ui().RaycastTopmost({270, 480}), &b.gameObject());
    Tap({270, 480});
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 1);
    // Only A covers this point (A spans x 170..370 px, B 195..395 px).
    Tap({180, 480});
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
    // The canvas itself is no hit: a point that no graphic covers gives null.
    EXPECT_EQ(engine.ui().RaycastTopmost({10, 10}), nullptr);
    (void)a;
}

TEST_F(EventRoutingTest, EachFingerPressesLiftsAndClicksWhatIsUnderIt) {
    std::vector<std::string> log;
    for (const char* name : {"A", "B"}) {
        // The first letter of the name picks the side. The centres fall at x = 120 and x = 420,
        // each rect is 200 px wide, and so A and B do not overlap.
        GameObject& obj = AddRect(*canvasObject, name, {name[0] == 'A' ? -300.0f : 300.0f, 0}, {400, 400}).gameObject();
        // The image gives the rect a graphic to hit; the log component alone draws nothing a
        // raycast could find.
        obj.AddComponent<engine::Image>();
        obj.AddComponent<PointerLog>(log);
    }
    engine.Tick();
    const Vector2 a = Center(*engine.Find("A"));
    const Vector2 b = Center(*engine.Find("B"));
    using Type = engine::InputEvent::Type;
    // The last argument identifies the finger, and each finger keeps its own pressed object.
    Send(Type::PointerDown, a, 0);
    Send(Type::PointerDown, b, 1);  // the second finger does not end the first one's press
    Send(Type::PointerMove, b + Vector2{3, 0}, 1);
    // Finger 0 lifts over the object it pressed, so A gets both the release and the click while
    // finger 1 is still holding B.
    Send(Type::PointerUp, a, 0);
    Send(Type::PointerUp, b, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "B:down", "A:up", "A:click", "B:up", "B:click"}));
    log.clear();
    Send(Type::PointerDown, a, 3);  // a finger lifted elsewhere ends its own press, without a click
    Send(Type::PointerDown, a, 4);
    Send(Type::PointerUp, b, 3);
    Send(Type::PointerUp, a, 4);
    // Both fingers press A. Finger 3 lifts over B, which gives A a bare "up" and B nothing at all;
    // finger 4 lifts over A and adds the click.
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:down", "A:up", "A:up", "A:click"}));
}

TEST_F(EventRoutingTest, HigherSortingOrderCanvasWinsAndInactiveOrUntargetedGraphicsAreSkipped) {
    int under = 0, over = 0;
    AddButton(*canvasObject, "Under", {0, 0}, {400, 200}, &under);
    GameObject& popupRoot = engine.CreateObject("Popup");
    // Sorting order is compared between canvases before creation order counts, so 5 puts the whole
    // popup above the fixture's canvas.
    popupRoot.AddComponent<engine::Canvas>().sortingOrder = 5;
    Button& top = AddButton(popupRoot, "Over", {0, 0}, {400, 200}, &over);
    // A canvas created later but sorted lower must not cover the popup.
    GameObject& low = engine.CreateObject("Low");
    low.AddComponent<engine::Canvas>().sortingOrder = -1;
    // No counter is passed, because this button only has to stay out of the way.
    AddButton(low, "Hidden", {0, 0}, {400, 200}, nullptr);
    engine.Tick();
    Tap({270, 480});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    ASSERT_NE(top.GetComponent<engine::Image>(), nullptr);
    // With its only graphic no longer a target, the popup's button is passed over and the tap
    // reaches the button on the canvas below.
    top.GetComponent<engine::Image>()->raycastTarget = false;
    Tap({270, 480});
    EXPECT_EQ(under, 1);
    top.GetComponent<engine::Image>()->raycastTarget = true;
    // The target flag is back on, so being inactive is the one thing that now keeps the popup from
    // being hit. Deactivating the root is enough to take out the button beneath it.
    popupRoot.SetActive(false);
    Tap({270, 480});
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);
}

TEST_F(EventRoutingTest, PressOnOneReleaseOnAnotherSendsUpToThePressedAndClicksNothing) {
    std::vector<std::string> log;
    // A spans x 95..245 px and B 295..445 px, so each centre lies in one rect only.
    GameObject& a = AddRect(*canvasObject, "A", {-200, 0}, {300, 300}).gameObject();
    GameObject& b = AddRect(*canvasObject, "B", {200, 0}, {300, 300}).gameObject();
    for (GameObject* o : {&a, &b}) {
        o->AddComponent<engine::Image>();
        o->AddComponent<PointerLog>(log);
    }
    engine.Tick();
    Down(Center(a));
    Move(Center(b));
    Up(Center(b));
    // B logs nothing: it was never pressed, and a release alone is not offered to the object under
    // the finger.
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up"}));
    log.clear();
    // Leaving and coming back before the release still clicks (no drag handler, so no drag).
    Down(Center(b));
    // Whether a click follows depends on where the release lands, not on the path taken there.
    Move(Center(a));
    Move(Center(b));
    Up(Center(b));
    EXPECT_EQ(log, (std::vector<std::string>{"B:down", "B:up", "B:click"}));
}

TEST_F(EventRoutingTest, PressOnALabelBubblesToTheButtonAbove) {
    int clicks = 0;
    Button& button = AddButton(*canvasObject, "Button", {0, 0}, {400, 200}, &clicks);
    // The icon is a child of the button, so it is drawn over it and takes the hit. It has no
    // pointer handler of its own, which is why the press has to travel up to the parent.
    GameObject& icon = AddRect(button.gameObject(), "Icon", {0, 0}, {100, 100}).gameObject();
    icon.AddComponent<engine::Image>();
    engine.Tick();
    // The raycast reports the graphic that was hit; the search for a handler among its parents is
    // a separate step.
    EXPECT_EQ(engine.ui().RaycastTopmost(Center(icon)), &icon);
    Tap(Center(icon));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, NonInteractableButtonCatchesThePressButDoesNotClick) {
    int below = 0, clicks = 0;
    AddButton(*canvasObject, "Below", {0, 0}, {400, 200}, &below);
    Button& button = AddButton(*canvasObject, "Button", {0, 0}, {400, 200}, &clicks);
    // Only the click is switched off. The button's image remains a raycast target and still
    // shields what lies below.
    button.interactable = false;
    engine.Tick();
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0);  // the press does not fall through
    EXPECT_EQ(engine.ui().RaycastTopmost({270, 480}), &button.gameObject());
    ASSERT_NE(button.GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(button.GetComponent<engine::Image>()->Tint(), button.disabledColor);
    button.interactable = true;
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.GetComponent<engine::Image>()->Tint(), button.normalColor);
}

TEST_F(EventRoutingTest, ButtonTintsWhileHeld) {
    Button& button = AddButton(*canvasObject, "Button", {0, 0}, {400, 200}, nullptr);
    engine.Tick();
    // Press without releasing, so that the held state can be looked at.
    Down({270, 480});
    EXPECT_TRUE(button.IsPressed());
    ASSERT_NE(button.GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(button.GetComponent<engine::Image>()->Tint(), button.pressedColor);
    // The release is far outside the button, yet the button must receive it, or it would stay
    // pressed and tinted.
    Up({10, 10});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(button.GetComponent<engine::Image>()->Tint(), button.normalColor);
}

// A scroll view with one button inside its content, to test how a press on the button and a drag
// of the view share the same finger.
class ScrollWithButton : public uitest::UiFixture {
protected:
    void SetUp() override {
        scroll = &AddRect(*canvasObject, "Scroll", {0, 0}, {800, 1000}).gameObject();
        scroll->AddComponent<engine::Image>();
        auto& sr = scroll->AddComponent<engine::ScrollRect>();
        // Anchored to the full width of the viewport's top edge: the zero width delta makes it as
        // wide as the viewport, and its height is a fixed 3000 units.
        engine::RectTransform& content = AddRect(*scroll, "Content", {0, 0}, {0, 3000}, {0, 1}, {1, 1});
        // With the pivot on the top edge, anchoredPosition.y is 0 at the top of the list and grows
        // as the content scrolls up.
        content.pivot = {0.5f, 1.0f};
        sr.content = &content;
        button = &AddButton(content.gameObject(), "Item", {0, -150}, {600, 200}, &clicks);
        ASSERT_NE(button->GetComponent<engine::RectTransform>(), nullptr);
        // Anchor the button to the top centre of the content, so its offset of -150 counts from
        // the top edge. Its centre is then 75 px below the viewport's top, at y = 655.
        button->GetComponent<engine::RectTransform>()->anchorMin = {0.5f, 1.0f};
        button->GetComponent<engine::RectTransform>()->anchorMax = {0.5f, 1.0f};
        scrollRect = &sr;
        contentRect = &content;
        engine.Tick();
    }

    // The objects belong to the engine; the fixture just points at them.
    GameObject* scroll = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    engine::RectTransform* contentRect = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollWithButton, MovingPastTheThresholdDragsTheScrollViewInsteadOfClicking) {
    const Vector2 start = Center(button->gameObject());
    // The threshold is 10 reference px, 5 screen px on this canvas: 4 px is still a tap.
    Down(start);
    Move(start + Vector2{0, 4});
    Up(start + Vector2{0, 4});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(contentRect->anchoredPosition.y, 0.0f);

    Down(start);
    // Six steps of 10 px each, so the very first one already passes the threshold.
    DragPath(start, start + Vector2{0, 60}, 6);
    EXPECT_TRUE(scrollRect->IsDragging());
    // The drag began at the first step (10 px): the content follows the finger from there, without
    // jumping by the threshold: 50 px, i.e. 100 reference units upwards.
    EXPECT_NEAR(contentRect->anchoredPosition.y, 100.0f, 0.01f);
    Up(start + Vector2{0, 60});
    EXPECT_FALSE(scrollRect->IsDragging());
    // Still the one click from the tap above: once a drag has begun, the release no longer counts
    // as a click, even for the button that was pressed.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());  // the button still got its release
}

TEST_F(ScrollWithButton, ViewportClipsPressesToItsRect) {
    // Push the item above the viewport's top edge: where it is drawn clipped away, it is not hit.
    contentRect->anchoredPosition.y = 600.0f;
    engine.Tick();
    // 600 units move the item up by 300 px, from y = 655 to 955. That is still on the 960 px tall
    // screen, so it is the viewport's clipping that hides it and not the screen edge.
    const Vector2 itemCenter = Center(button->gameObject());
    EXPECT_GT(itemCenter.y, 480.0f + 250.0f);  // above the 500 px tall viewport centred on screen
    EXPECT_NE(engine.ui().RaycastTopmost(itemCenter), &button->gameObject());
}

TEST_F(EventRoutingTest, ScreenCenterOfNeedsACanvas) {
    GameObject& loose = engine.CreateObject("Loose");
    loose.AddComponent<engine::RectTransform>();
    GameObject& plain = engine.CreateObject("Plain");
    // One object has a rect but no canvas above it, the other has neither; both give an empty
    // result instead of a made-up position.
    EXPECT_FALSE(engine.ui().ScreenCenterOf(loose).has_value());
    EXPECT_FALSE(engine.ui().ScreenCenterOf(plain).has_value());
    GameObject& inside = AddRect(*canvasObject, "Inside", {100, -50}, {10, 10}).gameObject();
    const auto c = engine.ui().ScreenCenterOf(inside);
    ASSERT_TRUE(c.has_value());
    // The offset of (100, -50) units is halved into pixels and added to the screen centre.
    EXPECT_FLOAT_EQ(c->x, 270.0f + 50.0f);
    EXPECT_FLOAT_EQ(c->y, 480.0f - 25.0f);
}

}  // namespace
