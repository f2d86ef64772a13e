#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/Material.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::Vector2;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class CanvasDrawTest : public uitest::UiFixture {
protected:
    void TearDown() override { engine.ui().SetMeasureRenderer(nullptr); }  // the renderer dies first

    /// A text in a 400x200 reference rect centred on the screen (200x100 px: x 170..370, y 430..530 from the top).
    Text& AddText(GameObject& parent, const std::string& s) {
        Text& text = AddRect(parent, "Text", {0, 0}, {400, 200}).gameObject().AddComponent<Text>();
        text.text = s;
        text.fontSize = 40.0f;
        return text;
    }
    void Draw() { engine.Render(renderer); }

    uitest::RecordingRenderer renderer;
};

TEST_F(CanvasDrawTest, RichTextDrawsColouredRunsAndPlainTextDrawsTheStringAsWritten) {
    Text& text = AddText(*canvasObject, "a<color=red>b</color>c");
    ASSERT_NE(text.GetComponent<engine::RectTransform>(), nullptr);
    text.GetComponent<engine::RectTransform>()->sizeDelta.x = 1000.0f;  // room for the tags as text
    text.color = kBlue;
    Draw();
    ASSERT_EQ(renderer.texts.size(), 3u);
    EXPECT_EQ(renderer.texts[0].text, "a");
    EXPECT_EQ(renderer.texts[0].color, kBlue);
    EXPECT_EQ(renderer.texts[1].text, "b");
    EXPECT_EQ(renderer.texts[1].color, kRed);
    // Each run starts where the previous one ends: 20 reference units per byte, 10 px on screen.
    EXPECT_FLOAT_EQ(renderer.texts[1].position.x - renderer.texts[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(renderer.texts[0].size, 20.0f);  // 40 reference px at scale 0.5

    text.richText = false;
    text.color = kBlue.WithAlpha(0.5f);
    Draw();
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_EQ(renderer.texts[0].text, "a<color=red>b</color>c");
    EXPECT_EQ(renderer.texts[0].color, kBlue.WithAlpha(0.5f));
}

TEST_F(CanvasDrawTest, FadingTextFadesTaggedRunsToo) {
    Text& text = AddText(*canvasObject, "<color=red>x</color>");
    text.SetColor(Color{1, 1, 1, 0.25f});
    Draw();
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_EQ(renderer.texts[0].color, kRed.WithAlpha(0.25f));
}

TEST_F(CanvasDrawTest, AlignmentPlacesLinesInsideTheRect) {
    Text& text = AddText(*canvasObject, "ab\nabcd");
    struct Case {
        engine::TextAlignment alignment;
        Vector2 firstLine;  // top-left of "ab" in screen pixels
    };
    // Lines are 48 units (24 px) high; "ab" is 40 units (20 px) wide, "abcd" 40 px.
    for (const Case& c : {Case{engine::TextAlignment::UpperLeft, {170, 430}},
                          Case{engine::TextAlignment::MiddleCenter, {260, 430 + 26}},
                          Case{engine::TextAlignment::LowerRight, {350, 430 + 52}}}) {
        text.alignment = c.alignment;
        Draw();
        ASSERT_EQ(renderer.texts.size(), 2u);
        EXPECT_NEAR(renderer.texts[0].position.x, c.firstLine.x, 1e-3f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(renderer.texts[0].position.y, c.firstLine.y, 1e-3f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(renderer.texts[1].position.y - renderer.texts[0].position.y, 24.0f, 1e-3f);
    }
}

TEST_F(CanvasDrawTest, WrapsToTheRectAndReportsPreferredHeight) {
    Text& text = AddText(*canvasObject, "aaaa bbbb cccc");
    ASSERT_NE(text.GetComponent<engine::RectTransform>(), nullptr);
    text.GetComponent<engine::RectTransform>()->sizeDelta.x = 180.0f;
    // Before any drawing there is no renderer to measure with: the estimate (0.55 em, 88 units a word) wraps.
    EXPECT_EQ(text.VisualLineCount(), 3);
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 3 * 1.2f * 40.0f);
    Draw();
    EXPECT_EQ(renderer.texts.size(), 3u);
    // Now it measures with the renderer last drawn with: two words fit (80 + 20 + 80 = 180).
    EXPECT_EQ(text.VisualLineCount(), 2);
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 2 * 48.0f);
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 280.0f);
}

TEST_F(CanvasDrawTest, AOneLineTextTooWideShrinksToItsFloorAndIsThenCutWithAnEllipsis) {
    // 24 bytes at 20 units a byte are 480 units in a 400-unit rect.
    Text& text = AddText(*canvasObject, "abcdefghijklmnopqrstuvwx");
    text.wordWrap = false;
    struct Case {
        float floor;
        const char* drawn;
        float size;  // reference units
    };
    for (const Case& c :
         {Case{30.0f, "abcdefghijklmnopqrstuvwx", 40.0f * 400.0f / 480.0f * 0.98f},
          Case{36.0f, "abcdefghijklmnopqrs\u2026", 36.0f}, Case{40.0f, "abcdefghijklmnopq\u2026", 40.0f}}) {
        SCOPED_TRACE(c.floor);
        text.minFontSize = c.floor;
        Draw();
        ASSERT_EQ(renderer.texts.size(), 1u);
        EXPECT_EQ(renderer.texts[0].text, c.drawn);
        EXPECT_NEAR(renderer.texts[0].size, c.size * 0.5f, 1e-3f);
        EXPECT_NEAR(text.DrawnFontSize(), c.size, 1e-3f);
        EXPECT_EQ(text.IsCut(), c.size == c.floor);
    }
    // Without a floor the text keeps its size and runs over, as before.
    text.minFontSize = 0.0f;
    Draw();
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_EQ(renderer.texts[0].text, "abcdefghijklmnopqrstuvwx");
    EXPECT_FLOAT_EQ(renderer.texts[0].size, 20.0f);
}

TEST_F(CanvasDrawTest, TextShrinksWithAScaledPopupPanel) {
    engine::RectTransform& panel = AddRect(*canvasObject, "Panel", {0, 0}, {800, 800});
    AddText(panel.gameObject(), "hi");
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    Draw();
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.texts[0].size, 10.0f);
    EXPECT_NEAR(renderer.texts[0].position.x, 270.0f - 50.0f, 1e-3f);  // the 100 px wide rect halved
}

TEST_F(CanvasDrawTest, ViewportClipsItsContentAndLiftsTheClipAfterwards) {
    GameObject& view = AddRect(*canvasObject, "View", {0, 0}, {800, 1000}).gameObject();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    engine::RectTransform& content = AddRect(view, "Content", {0, 0}, {0, 3000}, {0, 1}, {1, 1});
    scroll.content = &content;
    AddText(content.gameObject(), "inside");
    AddText(*canvasObject, "outside");
    engine.Tick();
    Draw();
    ASSERT_EQ(renderer.texts.size(), 2u);
    ASSERT_TRUE(renderer.texts[0].clip.has_value());
    const engine::Rect clip = *renderer.texts[0].clip;
    EXPECT_FLOAT_EQ(clip.x, 70.0f);
    EXPECT_FLOAT_EQ(clip.y, 230.0f);
    EXPECT_FLOAT_EQ(clip.width, 400.0f);
    EXPECT_FLOAT_EQ(clip.height, 500.0f);
    EXPECT_FALSE(renderer.texts[1].clip.has_value());
}

TEST_F(CanvasDrawTest, ImagesDrawInHierarchyOrderAndCanvasesBySortingOrder) {
    auto& back = AddRect(*canvasObject, "Back", {0, 0}, {100, 100}).gameObject().AddComponent<engine::Image>();
    back.color = kRed;
    GameObject& popup = engine.CreateObject("Popup");
    popup.AddComponent<engine::Canvas>().sortingOrder = -3;  // created later, drawn first
    AddRect(popup, "Under", {0, 0}, {100, 100}).gameObject().AddComponent<engine::Image>().color = kBlue;
    auto& front = AddRect(*canvasObject, "Front", {0, 0}, {100, 100}).gameObject().AddComponent<engine::Image>();
    front.color = Color{0, 1, 0, 1};
    Draw();
    ASSERT_EQ(renderer.vertices.size(), 12u);
    EXPECT_EQ(renderer.vertices[0].color, kBlue);
    EXPECT_EQ(renderer.vertices[4].color, kRed);
    EXPECT_EQ(renderer.vertices[8].color, front.color);
}

TEST_F(CanvasDrawTest, GrayscaleMaterialGreysTheImage) {
    auto& image = AddRect(*canvasObject, "Img", {0, 0}, {100, 100}).gameObject().AddComponent<engine::Image>();
    image.color = kRed;
    image.material = std::make_shared<engine::Material>("grey");
    image.material->SetFloat(engine::Material::kGrayscale, 1.0f);
    Draw();
    ASSERT_FALSE(renderer.vertices.empty());
    EXPECT_NEAR(renderer.vertices[0].color.r, 0.299f, 1e-4f);
    EXPECT_NEAR(renderer.vertices[0].color.g, 0.299f, 1e-4f);
}

// How far in from the left edge the top edge of a drawn rounded rectangle begins, in pixels.
float TopCornerInset(const std::vector<engine::Vertex>& vertices, float left) {
    if (vertices.empty()) {
        ADD_FAILURE() << "nothing was drawn";
        return 0.0f;
    }
    float top = vertices.front().position.y;
    for (const auto& v : vertices) top = std::min(top, v.position.y);
    float minX = 1e9f;
    for (const auto& v : vertices) {
        if (v.position.y < top + 1e-3f) minX = std::min(minX, v.position.x);
    }
    return minX - left;
}

TEST_F(CanvasDrawTest, RoundBackgroundCornersFollowTheGivenDesignSize) {
    auto& image = AddRect(*canvasObject, "Bg", {0, 0}, {400, 200}).gameObject().AddComponent<engine::Image>();
    image.material = std::make_shared<engine::Material>(std::string(engine::Image::kRoundBackground));
    image.material->SetFloat(engine::Image::kBgWidth, 400.0f);
    image.material->SetFloat(engine::Image::kBgHeight, 200.0f);
    image.material->SetFloat(engine::Image::kRadius, 40.0f);
    Draw();
    EXPECT_GT(renderer.vertices.size(), 8u);
    EXPECT_NEAR(TopCornerInset(renderer.vertices, 170.0f), 20.0f, 1e-3f);  // 40 units at scale 0.5

    // Designed for twice the width: the corners are half as wide on this rect.
    image.material->SetFloat(engine::Image::kBgWidth, 800.0f);
    Draw();
    EXPECT_NEAR(TopCornerInset(renderer.vertices, 170.0f), 10.0f, 1e-3f);

    // No radius given: a fifth of the smaller design side (200 units → 40 → 20 px).
    auto plain = std::make_shared<engine::Material>(std::string(engine::Image::kRoundBackground));
    image.material = plain;
    Draw();
    EXPECT_NEAR(TopCornerInset(renderer.vertices, 170.0f), 20.0f, 1e-3f);
}

}  // namespace
