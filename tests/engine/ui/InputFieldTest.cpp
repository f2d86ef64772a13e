/*
 * Drives an input field and a slider with simulated taps, keys and drags on a canvas shown at half
 * scale, then checks their values and what they report. The input fixture records value changes,
 * ended edits and keyboard requests in three logs, so tests compare whole sequences and notice
 * extra notifications as well as missing ones. Typing and pasting need a focused field, so most
 * tests tap its centre first. Sizes are given in canvas units and pointer positions in screen
 * pixels, two units to a pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::GameObject;
using engine::InputField;
using engine::KeyCode;

// The three pointers refer to components living in the engine's objects and are set anew by SetUp.
// The logs are members of this class, so they are destroyed before the base fixture and its
// engine.
class InputFieldTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        GameObject& obj = AddRect(*canvasObject, "Field", {0, 200}, {600, 100}).gameObject();
        obj.AddComponent<engine::Image>();
        field = &obj.AddComponent<InputField>();
        shown = &AddRect(obj, "Text", {0, 0}, {0, 0}, {0, 0}, {1, 1}).gameObject().AddComponent<engine::Text>();
        hint = &AddRect(obj, "Hint", {0, 0}, {0, 0}, {0, 0}, {1, 1}).gameObject().AddComponent<engine::Text>();
        hint->text = "Your name";
        field->textComponent = shown;
        field->hint = hint;
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        engine.ui().SetTextInputHandler([this](bool on) { keyboard.push_back(on); });
        // A place to tap outside the field; it has no click handler and serves only to take the
        // focus away.
        AddButton(*canvasObject, "Elsewhere", {0, -400}, {300, 100}, nullptr);
        engine.Tick();
    }
    // The logs die before the engine, whose teardown still ends the editing.
    void TearDown() override {
        // The listeners and the handler capture this fixture and append to its logs, so they must
        // be detached while the logs exist. The field is used here, so a test must not destroy it.
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
        engine.ui().SetTextInputHandler(nullptr);
    }

    InputField* field = nullptr;
    engine::Text* shown = nullptr;
    engine::Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    std::vector<bool> keyboard;
};

TEST_F(InputFieldTest, TypedTextIsIgnoredUntilAClickFocusesTheField) {
    Type("x");
    EXPECT_EQ(field->text, "");
    Tap(Center(field->gameObject()));
    EXPECT_TRUE(field->IsFocused());
    // Gaining focus asks for the keyboard once; the earlier, ignored typing asked for nothing.
    EXPECT_EQ(keyboard, std::vector<bool>{true});
    Type("x");
    EXPECT_EQ(field->text, "x");
}

// The text grows to 3, 6 and 10 bytes, then shrinks to 6, 3, 1 and 0, losing a whole character
// each time. Removing single bytes would leave broken UTF-8 behind.
TEST_F(InputFieldTest, BackspaceRemovesWholeUtf8Characters) {
    Tap(Center(field->gameObject()));
    Type("a\xC3\xB1");         // a, n with tilde (2 bytes)
    Type("\xE2\x82\xAC");      // euro sign (3 bytes)
    Type("\xF0\x9F\x98\x80");  // an emoji (4 bytes)
    EXPECT_EQ(field->text, "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "a\xC3\xB1\xE2\x82\xAC");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "a\xC3\xB1");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "a");
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);  // on empty text: nothing happens
    EXPECT_EQ(field->text, "");
    // Three inputs and four effective deletions make seven entries. The fifth backspace finds the
    // text empty and reports nothing.
    EXPECT_EQ(changes,
              (std::vector<std::string>{"a\xC3\xB1", "a\xC3\xB1\xE2\x82\xAC", "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80",
                                        "a\xC3\xB1\xE2\x82\xAC", "a\xC3\xB1", "a", ""}));
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersAndControlCharactersAreDropped) {
    field->characterLimit = 3;
    Tap(Center(field->gameObject()));
    // Without the line feed and the control byte, five characters remain, and the first three are
    // kept: 2 + 1 + 2 = 5 bytes. Counting bytes would stop sooner, and so would letting dropped
    // characters use up the limit. The whole input reports a single change.
    Type("\xC3\xA9t\n\x01\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(field->text, "\xC3\xA9t\xC3\xA9");
    Type("z");
    EXPECT_EQ(field->text, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(changes.size(), 1u);  // the refused key changed nothing
}

TEST_F(InputFieldTest, ShowsTheTextVerbatimAndTheHintOnlyWhenEmpty) {
    EXPECT_TRUE(hint->Enabled());
    Tap(Center(field->gameObject()));
    Type("<color=red>x");
    EXPECT_EQ(shown->text, "<color=red>x");
    EXPECT_FALSE(shown->richText);
    EXPECT_FALSE(hint->Enabled());
    // Set from code, the display follows within the frame.
    field->text = "";
    // Assigning the text directly updates neither the label nor the hint; the next frame does.
    engine.Tick();
    EXPECT_EQ(shown->text, "");
    EXPECT_TRUE(hint->Enabled());
}

// Ending an edit reports the text and releases the keyboard, whether by Return or by a press
// elsewhere. The second edit changes nothing and still reports, so listeners cannot take an ended
// edit as a sign of new text.
TEST_F(InputFieldTest, ReturnOrAPressElsewhereEndsEditing) {
    Tap(Center(field->gameObject()));
    Type("Bo");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Bo"});
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    Type("b");
    EXPECT_EQ(field->text, "Bo");

    Tap(Center(field->gameObject()));
    Tap(Center(*engine.Find("Elsewhere")));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Bo", "Bo"}));
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false}));

    field->interactable = false;
    Tap(Center(field->gameObject()));
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, ThePasteKeyAppendsTheClipboardsTextToTheFocusedFieldOnly) {
    engine.clipboard().SetText("UB:abc\r\ndef");
    Key(KeyCode::Paste);  // no field focused: nothing
    EXPECT_EQ(field->text, "");
    Tap(Center(field->gameObject()));
    Type("x");
    Key(KeyCode::Paste);
    EXPECT_EQ(field->text, "xUB:abcdef");  // a line break copied along is dropped, as when typed
    EXPECT_EQ(changes.back(), "xUB:abcdef");

    // A platform's clipboard, once attached, is the one read.
    engine::MemoryClipboard platform;
    platform.SetText("!");
    engine.SetClipboard(&platform);
    Key(KeyCode::Paste);
    EXPECT_EQ(field->text, "xUB:abcdef!");
    // Detaching comes before the local clipboard goes out of scope, because the engine was given
    // only its address. The engine's own clipboard is then read again, with its earlier text
    // intact.
    engine.SetClipboard(nullptr);
    EXPECT_EQ(engine.clipboard().GetText(), "UB:abc\r\ndef");
}

// The field's centre is at x 270 and y 480 + 200 * 0.5 = 580, with y counted upwards, and the
// rect's origin is its lower left corner. At 300 x 50 pixels that gives 270 - 150 = 120 and 580 -
// 25 = 555. Halving the field keeps the centre, so the origin moves to 270 - 75 = 195 and 580 -
// 12.5 = 567.5.
TEST_F(InputFieldTest, TheScreenRectFollowsTheFieldThroughScaleAndIsNoneOffACanvas) {
    // 600 x 100 canvas units at scale 0.5, centred 200 units above the middle of 540 x 960.
    auto rect = engine.ui().ScreenRectOf(field->gameObject());
    ASSERT_TRUE(rect);
    EXPECT_FLOAT_EQ(rect->x, 120.0f);
    EXPECT_FLOAT_EQ(rect->y, 555.0f);
    EXPECT_FLOAT_EQ(rect->width, 300.0f);
    EXPECT_FLOAT_EQ(rect->height, 50.0f);

    // A popup growing in scales the field about its centre.
    field->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    rect = engine.ui().ScreenRectOf(field->gameObject());
    ASSERT_TRUE(rect);
    EXPECT_FLOAT_EQ(rect->x, 195.0f);
    EXPECT_FLOAT_EQ(rect->y, 567.5f);
    EXPECT_FLOAT_EQ(rect->width, 150.0f);
    EXPECT_FLOAT_EQ(rect->height, 25.0f);

    // Having a RectTransform is not enough: outside a canvas there is no screen rect, and the
    // result is empty.
    GameObject& loose = engine.CreateObject("Loose");
    loose.AddComponent<engine::RectTransform>();
    EXPECT_FALSE(engine.ui().ScreenRectOf(loose));
}

class SliderTest : public uitest::UiFixture {};

// The press is 80 of 400 pixels along, which on a range of 0 to 10 gives 2. The fill's right
// anchor holds the same share of the range, so it reaches 1 at the maximum and 0.5 at a value of
// 5.
TEST_F(SliderTest, PressAndDragSetTheValueAndTheFillFollows) {
    // An 800-unit track (400 px, x 70..470) with a stretched fill inside it.
    GameObject& obj = AddRect(*canvasObject, "Slider", {0, 0}, {800, 60}).gameObject();
    obj.AddComponent<engine::Image>();
    auto& slider = obj.AddComponent<engine::Slider>();
    engine::RectTransform& fill = AddRect(obj, "Fill", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    slider.fillRect = &fill;
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    engine.Tick();
    EXPECT_EQ(fill.anchorMax.x, 0.0f);

    Down({70 + 80, 480});  // a fifth along
    EXPECT_EQ(slider.Value(), 2.0f);
    DragPath({150, 480}, {470 + 50, 480}, 4);  // past the end: clamped
    Up({520, 480});
    EXPECT_EQ(slider.Value(), 10.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1.0f);
    ASSERT_FALSE(values.empty()) << "moving the slider reports its value";
    EXPECT_EQ(values.front(), 2.0f);
    EXPECT_EQ(values.back(), 10.0f);

    slider.interactable = false;
    Tap({100, 480});
    EXPECT_EQ(slider.Value(), 10.0f);
    // Turning interaction off blocks the pointer only; setting the value from code still moves the
    // fill and notifies listeners.
    slider.SetValue(5.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.5f);
    slider.SetValueWithoutNotify(7.0f);
    // The last reported value stays 5, since the change to 7 was made silently.
    EXPECT_EQ(values.back(), 5.0f);
}

}  // namespace
