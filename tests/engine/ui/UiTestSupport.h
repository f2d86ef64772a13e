/*
 * Drives canvas UI through real input events and records what gets drawn, without a window or
 * pixels. The fixture owns an engine with one canvas; its helpers build rects and buttons below
 * that canvas, push events into the engine's input and tick it, so a test sees the effect as soon
 * as a helper returns. The recording renderer is separate: a test that wants to look at drawing
 * creates one and has the canvas drawn to it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

/// Records what a canvas draws; text is measured as 0.5 em per byte and 1.2 em high.
class RecordingRenderer final : public engine::IRenderer {
public:
    // One DrawText call, with the clip that was in force at that moment, so a test can tell which
    // texts were drawn inside a clipped area.
    struct TextCall {
        std::string text;
        engine::Vector2 position;
        float size;
        engine::Color color;
        bool bold;
        std::optional<engine::Rect> clip;
    };

    int width = 540;
    int height = 960;
    std::vector<engine::Vertex> vertices;
    std::vector<TextCall> texts;
    // Every SetClipRect call in order, including repeats; an empty entry means that clipping was
    // switched off.
    std::vector<std::optional<engine::Rect>> clipChanges;
    std::optional<engine::Rect> clip;

    [[nodiscard]] int Width() const override { return width; }
    [[nodiscard]] int Height() const override { return height; }
    // Clearing happens at the start of a frame and not in EndFrame, so the last frame's records
    // stay readable after it ends.
    void BeginFrame(engine::Color) override {
        vertices.clear();
        texts.clear();
        clipChanges.clear();
        clip.reset();
    }
    // Vertices are appended in call order and the indices are dropped, so the list shows corners
    // and colours but not which of them form a triangle.
    void DrawTriangles(const engine::Vertex* v, int count, const int*, int) override {
        vertices.insert(vertices.end(), v, v + count);
    }
    void DrawText(std::string_view utf8, engine::Vector2 position, float pixelSize, engine::Color color,
                  engine::TextAnchor, bool bold) override {
        // The text is copied into a string because the view need not outlive the call. The anchor
        // is not recorded, so position is the raw point that was passed.
        texts.push_back({std::string(utf8), position, pixelSize, color, bold, clip});
    }
    // Bytes are counted, not characters: ten ASCII letters at size 20 measure 100 by 24, while a
    // two-byte letter counts double.
    [[nodiscard]] engine::Vector2 MeasureText(std::string_view utf8, float pixelSize, bool) override {
        return {0.5f * pixelSize * static_cast<float>(utf8.size()), 1.2f * pixelSize};
    }
    void SetClipRect(const std::optional<engine::Rect>& rect) override {
        clip = rect;
        clipChanges.push_back(rect);
    }
    void EndFrame() override {}
    bool SavePng(const std::string&) override { return false; }
};

/// A 540x960 screen with a 1080x1920 canvas (scale 0.5) and helpers that drive real input events.
class UiFixture : public ::testing::Test {
protected:
    // The member has the same name as the namespace. That works because a name before :: is looked
    // up only among namespaces and types, so engine::EngineConfig still resolves.
    UiFixture() : engine(engine::EngineConfig{540, 960}) {
        canvasObject = &engine.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }

    engine::Engine engine;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;

    /// A rect under `parent`, centre-anchored unless anchors are given (reference units).
    engine::RectTransform& AddRect(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                   engine::Vector2 size, engine::Vector2 anchorMin = {0.5f, 0.5f},
                                   engine::Vector2 anchorMax = {0.5f, 0.5f}) {
        engine::GameObject& obj = engine.CreateObject(name, &parent.transform());
        auto& rt = obj.AddComponent<engine::RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return rt;
    }
    /// An image button with a click counter.
    engine::Button& AddButton(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                              engine::Vector2 size, int* clicks) {
        engine::GameObject& obj = AddRect(parent, name, position, size).gameObject();
        obj.AddComponent<engine::Image>();
        auto& button = obj.AddComponent<engine::Button>();
        // The listener keeps the pointer, so the counter must outlive any click on the button.
        // Passing null gives a button without a counter.
        if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    // One event, one frame: the tick processes the event before the next can be queued, so a press
    // and its release fall in different frames.
    void Send(engine::InputEvent::Type type, engine::Vector2 position, int finger = 0) {
        engine::InputEvent e;
        e.type = type;
        e.fingerId = finger;
        e.position = position;
        engine.input().Push(e);
        engine.Tick();
    }
    void Down(engine::Vector2 p) { Send(engine::InputEvent::Type::PointerDown, p); }
    void Move(engine::Vector2 p) { Send(engine::InputEvent::Type::PointerMove, p); }
    void Up(engine::Vector2 p) { Send(engine::InputEvent::Type::PointerUp, p); }
    void Tap(engine::Vector2 p) {
        Down(p);
        Up(p);
    }
    /// Moves from a press point to an end point in even steps, one frame each.
    void DragPath(engine::Vector2 from, engine::Vector2 to, int steps) {
        // Starts at 1 because the press point itself is not sent; call Down there first and Up
        // afterwards. From 0 to 100 in four steps the moves land on 25, 50, 75 and 100.
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Move(from + (to - from) * t);
        }
    }
    void Type(std::string_view utf8) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::TextInput;
        // Copies at most one byte less than the buffer holds, so the last byte is never
        // overwritten. Longer text is cut by bytes, which may split a multi-byte character.
        std::memcpy(e.text.data(), utf8.data(), std::min(utf8.size(), e.text.size() - 1));
        engine.input().Push(e);
        engine.Tick();
    }
    // Unlike Tap, both the press and the release are queued before a single tick, so one frame
    // sees the whole keystroke.
    void Key(engine::KeyCode key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = key;
        engine.input().Push(e);
        engine::InputEvent up = e;
        up.type = engine::InputEvent::Type::KeyUp;
        engine.input().Push(up);
        engine.Tick();
    }
    /// Screen centre of an object, which must be under the canvas.
    engine::Vector2 Center(engine::GameObject& obj) {
        const std::optional<engine::Vector2> c = engine.ui().ScreenCenterOf(obj);
        // A non-fatal check, since the fatal kind returns without a value and cannot be used in a
        // function that returns one. A missing centre is reported and the test goes on with a
        // default point.
        EXPECT_TRUE(c.has_value()) << obj.name;
        return c.value_or(engine::Vector2{});
    }
};

}  // namespace uitest
