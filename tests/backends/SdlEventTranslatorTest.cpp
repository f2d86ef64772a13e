/*
 * Builds SDL events by hand, gives them to SdlEventTranslator and checks the engine input events
 * that come out, without opening a window. The translator remembers held pointers, finger numbers
 * and stick sides from one event to the next, so the order of the events decides the result, also
 * across Feed calls within a test. Output positions are in renderer pixels with Y pointing up,
 * while SDL counts Y downwards. The last tests call static functions that need no translator:
 * cutting text into events, making a key press and telling web addresses apart.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/SdlEventTranslator.h"
#include "backends/sdl/SdlWindow.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using Type = InputEvent::Type;

// The event is zeroed first, so fields not set here are 0. The which field tells a real mouse from
// SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it makes from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Touch positions run from 0 to 1 across the window, unlike the mouse's window points. The device
// is any number but SDL_MOUSE_TOUCHID, which marks touches SDL makes from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than 0 marks the presses the system sends while a key is held. The modifiers stay
// at none, so the paste test sets them afterwards.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadButton(Uint32 type, Uint8 button, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}

// A stick axis runs from -32768 to 32767, with negative X to the left. The default pad number is
// the same as for PadButton, so buttons and stick belong to one pad.
SDL_Event PadAxis(Uint8 axis, Sint16 value, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// SDL reports the turn both as a fraction and as whole notches. Both are filled in, the whole one
// cut towards zero.
SDL_Event Wheel(int x, int y, float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.direction = direction;
    return e;
}

SDL_Event Window(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
protected:
    // Window and renderer have the same size here, so the scale is 1 and the expected mouse
    // positions differ from the input in the flipped Y alone.
    void SetUp() override { translator_.SetSizes(540, 960, 540, 960); }
    // The output list is new for each call but the translator is not: what an earlier call pressed
    // is still held in the next one.
    std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
        std::vector<InputEvent> out;
        for (const SDL_Event& e : events) translator_.Translate(e, out);
        return out;
    }
    backends::SdlEventTranslator translator_;
};

TEST_F(SdlEventTranslatorTest, LeftMouseIsFingerZeroWithYUp) {
    // Six events give three: the moves before the press and after the release are dropped, and so
    // is the right button. Y is flipped as 960 - 20 = 940, 960 - 960 = 0 and 960 - 0 = 960.
    const auto out = Feed({MouseMotion(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseMotion(30, 960),
                           MouseButton(SDL_MOUSEBUTTONUP, 40, 0), MouseMotion(1, 1),
                           MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::PointerDown);
    EXPECT_EQ(out[0].position, (engine::Vector2{10, 940}));
    EXPECT_EQ(out[1].type, Type::PointerMove);
    EXPECT_EQ(out[1].position, (engine::Vector2{30, 0}));
    EXPECT_EQ(out[2].type, Type::PointerUp);
    EXPECT_EQ(out[2].position, (engine::Vector2{40, 960}));
    for (const InputEvent& e : out) EXPECT_EQ(e.fingerId, 0);
}

TEST_F(SdlEventTranslatorTest, WindowPointsScaleToRendererPixels) {
    // The renderer has twice the window's size, so the point (10, 20) becomes (20, 40) and,
    // flipped, (20, 920).
    translator_.SetSizes(270, 480, 540, 960);
    const auto out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, (engine::Vector2{20, 920}));
}

TEST_F(SdlEventTranslatorTest, TouchesGetSmallFingerNumbersAndPixelPositions) {
    // Finger 1001 takes number 0 and 1002 takes 1; lifting 1001 frees 0 for 1003. Finger 4242 was
    // never put down, so its move and lift give nothing, which leaves five events of seven.
    const auto out = Feed({Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f),
                           Finger(SDL_FINGERUP, 1001, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 1003, 1.0f, 0.0f),
                           Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f),
                           Finger(SDL_FINGERUP, 4242, 0.1f, 0.1f)});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].type, Type::PointerDown);
    EXPECT_EQ(out[0].fingerId, 0);
    // 0.25 * 540 = 135 across, and 960 - 0.75 * 960 = 240 up.
    EXPECT_EQ(out[0].position, (engine::Vector2{135, 240}));
    EXPECT_EQ(out[1].fingerId, 1);
    EXPECT_EQ(out[2].type, Type::PointerUp);
    EXPECT_EQ(out[2].fingerId, 0);
    EXPECT_EQ(out[3].type, Type::PointerDown);
    EXPECT_EQ(out[3].fingerId, 0) << "a lifted finger's number is reused";
    EXPECT_EQ(out[3].position, (engine::Vector2{540, 960}));
    EXPECT_EQ(out[4].type, Type::PointerMove);
    EXPECT_EQ(out[4].fingerId, 1);
    EXPECT_EQ(out[4].position, (engine::Vector2{270, 720}));
}

TEST_F(SdlEventTranslatorTest, MouseAndTouchNeverShareAFingerOrDoubleUp) {
    // The mouse holds finger 0, so the touch gets 1. The last two events are SDL's copies of a
    // touch and of a mouse press, and counting them would make one press act twice.
    const auto out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
                           MouseButton(SDL_MOUSEBUTTONDOWN, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                           Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].fingerId, 0);
    EXPECT_EQ(out[1].fingerId, 1);
}

TEST_F(SdlEventTranslatorTest, FocusLossCancelsHeldPointers) {
    const auto out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
                           Window(SDL_WINDOWEVENT_FOCUS_LOST), MouseButton(SDL_MOUSEBUTTONUP, 10, 10),
                           Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    // Two presses and two cancels: the releases after the focus loss give nothing, since those
    // pointers are no longer held.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2].type, Type::PointerCancel);
    EXPECT_EQ(out[2].fingerId, 0);
    EXPECT_EQ(out[3].type, Type::PointerCancel);
    EXPECT_EQ(out[3].fingerId, 1);
}

TEST_F(SdlEventTranslatorTest, KeysMapToEngineCodes) {
    struct Case {
        SDL_Keycode sdl;
        Uint8 repeat;
        KeyCode expected;  // None: no event
    };
    // Of the repeated keys Backspace alone gets through, so holding it goes on deleting, while a
    // held Escape or arrow acts once. Two SDL keys each lead to Escape and to Return.
    for (const Case& c :
         {Case{SDLK_ESCAPE, 0, KeyCode::Escape}, Case{SDLK_AC_BACK, 0, KeyCode::Escape},
          Case{SDLK_BACKSPACE, 0, KeyCode::Backspace}, Case{SDLK_RETURN, 0, KeyCode::Return},
          Case{SDLK_KP_ENTER, 0, KeyCode::Return}, Case{SDLK_LEFT, 0, KeyCode::LeftArrow},
          Case{SDLK_RIGHT, 0, KeyCode::RightArrow}, Case{SDLK_a, 0, KeyCode::A}, Case{SDLK_d, 0, KeyCode::D},
          Case{SDLK_SPACE, 0, KeyCode::Space}, Case{SDLK_b, 0, KeyCode::None}, Case{SDLK_ESCAPE, 1, KeyCode::None},
          Case{SDLK_LEFT, 1, KeyCode::None}, Case{SDLK_BACKSPACE, 1, KeyCode::Backspace}}) {
        // No key up is sent between the cases, so a fresh press must come through even if the one
        // before gave the same engine key.
        const auto out = Feed({Key(SDL_KEYDOWN, c.sdl, c.repeat)});
        SCOPED_TRACE(c.sdl);
        if (c.expected == KeyCode::None) {
            EXPECT_TRUE(out.empty());
        } else {
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].type, Type::KeyDown);
            EXPECT_EQ(out[0].key, c.expected);
        }
    }
    const auto up = Feed({Key(SDL_KEYUP, SDLK_ESCAPE)});
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, Type::KeyUp);
}

TEST_F(SdlEventTranslatorTest, AGamepadsButtonsAndLeftStickBecomeKeysOfTheirOwn) {
    struct Step {
        SDL_Event event;
        std::vector<std::pair<Type, KeyCode>> expected;
    };
    // The steps run in order on one translator, so each stick value is judged by the side held
    // before it. -12000 gives nothing both times: at first it is too weak to press, and after
    // -20000 it is still too strong to let go. The jump to 32767 releases left before it presses
    // right, so both sides are never held at once. The stick's vertical axis and the Y button are
    // ignored.
    const Step steps[] = {
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), {{Type::KeyDown, KeyCode::GamepadA}}},
        {PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), {{Type::KeyUp, KeyCode::GamepadA}}},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), {{Type::KeyDown, KeyCode::GamepadB}}},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), {{Type::KeyDown, KeyCode::GamepadStart}}},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT), {{Type::KeyDown, KeyCode::GamepadLeft}}},
        {PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), {{Type::KeyUp, KeyCode::GamepadRight}}},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y), {}},
        // The stick holds a side past the press line and lets go only inside the release line.
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -12000), {}},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -20000), {{Type::KeyDown, KeyCode::GamepadStickLeft}}},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -12000), {}},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000), {}},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767),
         {{Type::KeyUp, KeyCode::GamepadStickLeft}, {Type::KeyDown, KeyCode::GamepadStickRight}}},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000), {{Type::KeyUp, KeyCode::GamepadStickRight}}},
    };
    for (const Step& step : steps) {
        // The place in the array is the pointer's distance from its start, and names the failing
        // step.
        SCOPED_TRACE(testing::Message() << "event " << (&step - steps));
        const auto out = Feed({step.event});
        ASSERT_EQ(out.size(), step.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].type, step.expected[i].first);
            EXPECT_EQ(out[i].key, step.expected[i].second);
        }
    }
    // A pad that goes away lets go of the sides it could hold.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The number is the default pad of PadButton and PadAxis, so it is their pad that goes away.
    removed.cdevice.which = 3;
    const auto out = Feed({removed});
    // The stick was centred by the last step, so the four key ups are not limited to what is held
    // at this moment.
    ASSERT_EQ(out.size(), 4u);
    for (const InputEvent& e : out) EXPECT_EQ(e.type, Type::KeyUp);
}

TEST_F(SdlEventTranslatorTest, TheMouseWheelScrollsAtThePointerNotATouchsCopy) {
    // Four events give two: the copy made from a touch and the turn of zero notches are dropped. Y
    // is flipped as for a press, 960 - 200 = 760.
    const auto out = Feed({Wheel(100, 200, 1.0f), Wheel(100, 200, 2.0f, SDL_MOUSEWHEEL_FLIPPED),
                           Wheel(100, 200, 1.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), Wheel(5, 5, 0.0f)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::Scroll);
    EXPECT_EQ(out[0].position, (engine::Vector2{100, 760}));
    EXPECT_FLOAT_EQ(out[0].scroll.y, 1.0f);
    EXPECT_FLOAT_EQ(out[1].scroll.y, -2.0f) << "a flipped wheel turns the other way";
}

TEST_F(SdlEventTranslatorTest, CtrlOrCmdVIsThePasteKeyAndAPlainVIsNot) {
    struct Case {
        Uint16 mod;
        bool paste;
    };
    for (const Case& c : {Case{KMOD_LCTRL, true}, Case{KMOD_RCTRL, true}, Case{KMOD_LGUI, true}, Case{KMOD_NONE, false},
                          Case{KMOD_LSHIFT, false}}) {
        // Key leaves the modifiers empty, so they are set on the finished event. Left GUI is the
        // Cmd key on a Mac.
        SDL_Event e = Key(SDL_KEYDOWN, SDLK_v);
        e.key.keysym.mod = c.mod;
        const auto out = Feed({e});
        SCOPED_TRACE(c.mod);
        if (!c.paste) {
            EXPECT_TRUE(out.empty());  // the letter itself arrives as text input
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, Type::KeyDown);
        EXPECT_EQ(out[0].key, KeyCode::Paste);
    }
    // Unlike Backspace, a repeated paste is dropped, or holding the keys would insert the text
    // over and over.
    SDL_Event held = Key(SDL_KEYDOWN, SDLK_v, 1);
    held.key.keysym.mod = KMOD_LCTRL;
    EXPECT_TRUE(Feed({held}).empty()) << "a held Ctrl+V pastes once";
}

TEST_F(SdlEventTranslatorTest, TextInputAndQuit) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é1");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The window's close event gives nothing by itself; the Quit comes from SDL_QUIT, which SDL
    // also sends when the last window is closed.
    const auto out = Feed({text, Window(SDL_WINDOWEVENT_CLOSE), quit});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::TextInput);
    EXPECT_STREQ(out[0].text.data(), "é1");
    EXPECT_EQ(out[1].type, Type::Quit) << "closing the window and quitting is one Quit";
}

TEST(SdlEventTranslatorText, TextOfAnyLengthBecomesEventsCutBetweenCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t events;
    };
    // 300 bytes in all. An event has room for 31 bytes and a NUL, so nine full events carry 279
    // and a tenth the other 21.
    const std::string code = "UB:" + std::string(297, 'A');  // a level code's length
    // A cut moves back to where a character starts. After 30 letters a two-byte character would
    // need bytes 31 and 32, so it goes to the second event whole; after 29, a four-byte one would
    // end at byte 33. Forty continuation bytes have no such start, so they are cut at 31 and 9
    // rather than held back for ever.
    const Case cases[] = {
        {"a level code", code, 10},
        {"a two-byte character across the 31-byte room", std::string(30, 'a') + "\xC3\xA9" + "b", 2},
        {"four-byte characters", std::string(29, 'x') + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2},
        {"stray continuation bytes still get through", std::string(40, '\x80'), 2},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> out;
        backends::SdlEventTranslator::AppendText(c.text, out);
        EXPECT_EQ(out.size(), c.events) << c.what;
        std::string joined;
        for (const InputEvent& e : out) {
            EXPECT_EQ(e.type, Type::TextInput) << c.what;
            // The length is bounded by the array's size, so a missing NUL cannot lead the read
            // past its end; the next check then reports it.
            const std::string_view piece(e.text.data(), strnlen(e.text.data(), e.text.size()));
            ASSERT_LT(piece.size(), e.text.size()) << c.what << ": room for the NUL";
            // Text that itself begins with a continuation byte, whose top two bits are 10, has no
            // character start to check for.
            if ((static_cast<unsigned char>(c.text[0]) & 0xC0) != 0x80) {
                EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80) << c.what << ": starts a character";
            }
            joined += piece;
        }
        // Joined again, the pieces must give the input byte for byte, so nothing was lost, doubled
        // or reordered at a cut.
        EXPECT_EQ(joined, c.text) << c.what;
    }
}

TEST(SdlEventTranslatorText, AKeyPressIsItsDownAndUp) {
    std::vector<InputEvent> out;
    // Both events come from one call, down before up, so a press made this way does not leave the
    // key held.
    backends::SdlEventTranslator::AppendKeyPress(KeyCode::Return, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::KeyDown);
    EXPECT_EQ(out[1].type, Type::KeyUp);
    EXPECT_EQ(out[1].key, KeyCode::Return);
}

TEST(SdlWindowUrlTest, OnlyWebUrlsAreOpened) {
    struct Case {
        std::string_view url;
        bool accepted;
    };
    for (const Case& c :
         {Case{"https://example.com/game?id=1", true}, Case{"HTTP://example.org", true}, Case{"http://", false},
          Case{"https:///etc/passwd", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"ftp://example.com", false}, Case{"https://exa mple.com", false},
          Case{"https://example.com\n--flag", false}, Case{"", false}, Case{" https://example.com", false}}) {
        EXPECT_EQ(backends::SdlWindow::IsWebUrl(c.url), c.accepted) << c.url;
    }
}

}  // namespace
