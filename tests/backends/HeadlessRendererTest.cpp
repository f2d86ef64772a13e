/*
 * Draws small frames with the headless renderer and checks the resulting pixels, either read
 * straight from the surface or from a saved PNG loaded back. Drawing goes between BeginFrame,
 * which clears to a colour, and EndFrame; ReadPixel or SavePng then looks at the result. The tests
 * cover triangles, blending, clipping, text placement and measuring, missing fonts, files that
 * can't be written and senseless sizes. The text tests with default fonts need fonts installed on
 * the system.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backends/headless/HeadlessRenderer.h"

namespace {

using backends::HeadlessRenderer;
using engine::Color;
using engine::TextAnchor;
using engine::Vertex;

constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Byte-level comparison with a little slack for rounding in the blenders.
::testing::AssertionResult Near(Color actual, int r, int g, int b) {
    // Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
    const auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    const int dr = byte(actual.r) - r;
    const int dg = byte(actual.g) - g;
    const int db = byte(actual.b) - b;
    // The limit is on the squared distance over the three channels, 27. All three off by 3 still
    // pass, and so does one channel off by 5 (25), but one off by 6 (36) fails. Alpha is not
    // compared.
    if (dr * dr + dg * dg + db * db <= 3 * 3 * 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << byte(actual.r) << "," << byte(actual.g) << "," << byte(actual.b)
                                         << ") expected (" << r << "," << g << "," << b << ")";
}

// Gives each test its own scratch path, built from the test name and the process id, plus helpers
// for filling the screen and finding drawn pixels.
class HeadlessRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("upbounce-backends-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // The directory is removed but not created. Tests that put files in it create it
        // themselves, while the PNG test relies on SavePng to do so.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Fills the whole screen with one colour as two triangles.
    static void FillScreen(HeadlessRenderer& r, Color color) {
        const float w = static_cast<float>(r.Width());
        const float h = static_cast<float>(r.Height());
        const std::array<Vertex, 4> quad{{{{0, 0}, color}, {{w, 0}, color}, {{w, h}, color}, {{0, h}, color}}};
        // Both triangles share the diagonal from corner 0 to corner 2, so together they cover the
        // whole rectangle.
        const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
        r.DrawTriangles(quad.data(), 4, indices.data(), 6);
    }

    // Leftmost and rightmost columns in a band of rows whose pixels differ from the clear colour.
    static std::pair<int, int> InkColumns(HeadlessRenderer& r, int top, int bottom, Color clear) {
        // Starting values that the first differing pixel replaces. If the band has none, the
        // result is {Width, -1}, and callers test the second value for -1 to learn that nothing
        // was drawn.
        int minX = r.Width();
        int maxX = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < r.Width(); ++x) {
                // An exact comparison, so even a faint edge pixel of a glyph counts as ink.
                if (!(r.ReadPixel(x, y) == clear)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            }
        }
        return {minX, maxX};
    }

    std::filesystem::path dir_;
};

TEST_F(HeadlessRendererTest, SavedPngHoldsTriangleAndTextOnTheClearColour) {
    HeadlessRenderer renderer(200, 300);
    ASSERT_TRUE(renderer.Valid());
    ASSERT_TRUE(renderer.Canvas()->HasFont()) << "the DejaVu fonts (fonts-dejavu-core) are expected on this system";
    renderer.BeginFrame(kBlue);
    // The tip is at y = 160 and the text starts at y = 220, so the two can be checked apart.
    const std::array<Vertex, 3> triangle{{{{20, 20}, kRed}, {{180, 20}, kRed}, {{100, 160}, kRed}}};
    const std::array<int, 3> indices{0, 1, 2};
    renderer.DrawTriangles(triangle.data(), 3, indices.data(), 3);
    renderer.DrawText("Upbounce 123", {10, 220}, 24, {1, 1, 1, 1}, TextAnchor::TopLeft, false);
    renderer.EndFrame();

    // Neither the scratch directory nor "nested" exists yet, so SavePng has to create both.
    const std::string path = (dir_ / "nested" / "frame.png").string();
    ASSERT_TRUE(renderer.SavePng(path));
    // The temporary name must be gone after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Held so that a failed check below still frees it.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(
        SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0), &SDL_FreeSurface);
    // The conversion made a surface of its own, so the loaded one can go at once, before a failing
    // check could leave the test early.
    SDL_FreeSurface(loaded);
    ASSERT_NE(argb, nullptr);
    ASSERT_EQ(argb->w, 200);
    ASSERT_EQ(argb->h, 300);
    const auto pixel = [surface = argb.get()](int x, int y) {
        // The pitch is in bytes and may include padding, so it is divided by the 4 bytes of a
        // pixel to step through rows of Uint32.
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
        return Color::FromRgb(r, g, b, a);
    };
    EXPECT_TRUE(Near(pixel(100, 60), 255, 0, 0)) << "triangle interior";
    EXPECT_TRUE(Near(pixel(0, 0), 0, 0, 255)) << "top-left corner";
    EXPECT_TRUE(Near(pixel(199, 299), 0, 0, 255)) << "bottom-right corner";
    EXPECT_TRUE(Near(pixel(100, 170), 0, 0, 255)) << "just below the triangle's tip";
    // Counts nearly white pixels in the band where the text was drawn. A count is used because the
    // exact glyph shapes depend on the font.
    int whiteish = 0;
    for (int y = 220; y < 250; ++y) {
        for (int x = 10; x < 190; ++x) whiteish += pixel(x, y).r > 0.9f && pixel(x, y).g > 0.9f ? 1 : 0;
    }
    EXPECT_GT(whiteish, 80) << "text glyphs should cover the text line";
}

TEST_F(HeadlessRendererTest, VertexAlphaBlendsOverWhatIsBelow) {
    HeadlessRenderer renderer(64, 64);
    renderer.BeginFrame(kBlue);
    // Half red over blue gives 127.5 in both channels. Near's slack covers whichever way the
    // blender rounds.
    FillScreen(renderer, kRed.WithAlpha(0.5f));
    renderer.EndFrame();
    EXPECT_TRUE(Near(renderer.ReadPixel(32, 32), 128, 0, 127));
}

TEST_F(HeadlessRendererTest, ClipRectLimitsDrawingUntilLifted) {
    HeadlessRenderer renderer(100, 100);
    renderer.BeginFrame(kBlue);
    // The right edge is exclusive: with x 0 and width 50, column 49 turns red and column 50 keeps
    // the clear colour.
    renderer.SetClipRect(engine::Rect{0, 0, 50, 100});
    FillScreen(renderer, kRed);
    // Were this rectangle taken as no clipping at all, the black fill would cover the red checked
    // below at (25, 50).
    renderer.SetClipRect(engine::Rect{60, 0, -5, 100});  // negative size: nothing is drawn
    FillScreen(renderer, kBlack);
    renderer.SetClipRect(std::nullopt);
    // Lies outside both earlier rectangles, so its black pixel at (98, 95) proves that the clip
    // was lifted.
    const std::array<Vertex, 3> corner{{{{90, 90}, kBlack}, {{100, 90}, kBlack}, {{100, 100}, kBlack}}};
    const std::array<int, 3> indices{0, 1, 2};
    renderer.DrawTriangles(corner.data(), 3, indices.data(), 3);
    renderer.EndFrame();
    EXPECT_TRUE(Near(renderer.ReadPixel(25, 50), 255, 0, 0));
    EXPECT_TRUE(Near(renderer.ReadPixel(49, 50), 255, 0, 0));
    EXPECT_TRUE(Near(renderer.ReadPixel(50, 50), 0, 0, 255));
    EXPECT_TRUE(Near(renderer.ReadPixel(75, 50), 0, 0, 255));
    EXPECT_TRUE(Near(renderer.ReadPixel(98, 95), 0, 0, 0));

    renderer.BeginFrame(kBlue);  // a new frame starts unclipped
    FillScreen(renderer, kRed);
    EXPECT_TRUE(Near(renderer.ReadPixel(75, 50), 255, 0, 0));
}

TEST_F(HeadlessRendererTest, BadTrianglesAreDroppedWithoutLosingTheGoodOnes) {
    HeadlessRenderer renderer(100, 100);
    renderer.BeginFrame(kBlue);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<Vertex, 5> vertices{
        {{{0, 0}, kRed}, {{40, 0}, kRed}, {{0, 40}, kRed}, {{nan, 50}, kBlack}, {{1e30f, -1e30f}, kBlack}}};
    // good, out-of-range index, NaN corner, then two stray indices that do not make a triangle
    const std::array<int, 11> indices{0, 1, 2, 1, 2, 99, 0, 3, 2, 0, 4};
    // The good triangle comes first and the bad ones follow in the same call, so dropping has to
    // work per triangle and not per call.
    renderer.DrawTriangles(vertices.data(), 5, indices.data(), 11);
    // A null index array with a count of 3 must draw nothing and must not crash.
    renderer.DrawTriangles(vertices.data(), 5, nullptr, 3);
    renderer.EndFrame();
    EXPECT_TRUE(Near(renderer.ReadPixel(5, 5), 255, 0, 0));
    // Far outside the good triangle, where a huge or NaN corner could have spread colour.
    EXPECT_TRUE(Near(renderer.ReadPixel(80, 80), 0, 0, 255));
}

TEST_F(HeadlessRendererTest, TextLandsWhereItsAnchorSays) {
    struct Case {
        TextAnchor anchor;
        // For TopCenter and a measured width of 60, the ink must lie between 150 - 30 and 150 +
        // 30, with one pixel of tolerance at either end.
        float inkFrom;  // expected ink span as fractions of the measured width, relative to the anchor
        float inkTo;
    };
    for (const Case& c : {Case{TextAnchor::TopLeft, 0.0f, 1.0f}, Case{TextAnchor::TopCenter, -0.5f, 0.5f},
                          Case{TextAnchor::TopRight, -1.0f, 0.0f}}) {
        HeadlessRenderer renderer(300, 80);
        ASSERT_NE(renderer.Canvas(), nullptr);
        ASSERT_TRUE(renderer.Canvas()->HasFont());
        // The measured width sets the expected span, so the test holds for whichever font is found
        // and also ties MeasureText to DrawText.
        const float width = renderer.MeasureText("MMMM", 20, false).x;
        renderer.BeginFrame(kBlack);
        renderer.DrawText("MMMM", {150, 30}, 20, {1, 1, 1, 1}, c.anchor, false);
        renderer.EndFrame();
        const auto [minX, maxX] = InkColumns(renderer, 0, 80, kBlack);
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_GE(minX, 150 + c.inkFrom * width - 1);
        EXPECT_LE(maxX, 150 + c.inkTo * width + 1);
        // With no ink at all, InkColumns gives 300 and -1, which would pass both checks above;
        // this one catches that.
        EXPECT_GT(maxX - minX, width * 0.8f);
        EXPECT_TRUE(Near(renderer.ReadPixel(150, 10), 0, 0, 0)) << "nothing above the anchor's top";
    }
}

TEST_F(HeadlessRendererTest, TextTakesItsColourAndIsRasterizedOncePerLine) {
    HeadlessRenderer renderer(200, 60);
    ASSERT_NE(renderer.Canvas(), nullptr);
    // The last colour repeats the first, with red in between, so a tint left over from the red
    // frame would show in the final picture.
    for (const Color color : {Color{0, 1, 0, 1}, Color{1, 0, 0, 1}, Color{0, 1, 0, 1}}) {
        renderer.BeginFrame(kBlack);
        renderer.DrawText("Best 42", {5, 5}, 40, color, TextAnchor::TopLeft, true);
        renderer.EndFrame();
    }
    // Three frames in two colours needed one rasterization, so colour is applied when drawing and
    // is not part of what identifies a cached line.
    EXPECT_EQ(renderer.Canvas()->TextRasterCount(), 1);
    int green = 0;
    int red = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color p = renderer.ReadPixel(x, y);
            green += p.g > 0.9f && p.r < 0.1f && p.b < 0.1f ? 1 : 0;
            // A much lower threshold than for green, so that even a weak trace of red is noticed.
            red += p.r > 0.1f ? 1 : 0;
        }
    }
    EXPECT_GT(green, 100);
    EXPECT_EQ(red, 0);

    // Both calls come after EndFrame because just the raster counter matters here. Bold at 40 is
    // already cached; bold at 30 and regular at 40 are new, which makes 1 + 2 = 3.
    renderer.DrawText("Best 42", {5, 5}, 30, {1, 1, 1, 1}, TextAnchor::TopLeft, true);
    renderer.DrawText("Best 42", {5, 5}, 40, {1, 1, 1, 1}, TextAnchor::TopLeft, false);
    EXPECT_EQ(renderer.Canvas()->TextRasterCount(), 3) << "size and weight are part of the line's identity";
}

TEST_F(HeadlessRendererTest, MeasureTextGrowsWithLengthSizeAndWeight) {
    HeadlessRenderer renderer(16, 16);
    ASSERT_NE(renderer.Canvas(), nullptr);
    ASSERT_TRUE(renderer.Canvas()->HasFont());
    const engine::Vector2 one = renderer.MeasureText("a", 24, false);
    const engine::Vector2 two = renderer.MeasureText("aa", 24, false);
    const engine::Vector2 eight = renderer.MeasureText("aaaaaaaa", 24, false);
    EXPECT_GT(one.x, 0.0f);
    EXPECT_LT(one.x, two.x);
    EXPECT_LT(two.x, eight.x);
    // The height depends on the font size and not on the length of the text.
    EXPECT_EQ(one.y, eight.y);
    EXPECT_GE(one.y, 24.0f);
    EXPECT_LT(one.y, 40.0f);
    // Twice the size should give about twice the width; the factor 1.8 leaves room for rounding of
    // glyph widths.
    EXPECT_GT(renderer.MeasureText("aa", 48, false).x, two.x * 1.8f);
    EXPECT_GT(renderer.MeasureText("aaaaaaaa", 24, true).x, eight.x);
    EXPECT_EQ(renderer.MeasureText("", 24, false).x, 0.0f);
    // Accented letters take two bytes in UTF-8 and must not stop the measuring.
    EXPECT_GT(renderer.MeasureText("héllo wörld", 24, false).x, renderer.MeasureText("héllo", 24, false).x);
}

TEST_F(HeadlessRendererTest, MissingOrDamagedFontLeavesTextUndrawnButMeasured) {
    std::filesystem::create_directories(dir_);
    const std::string damaged = (dir_ / "damaged.ttf").string();
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // renderer tries to load it.
    std::ofstream(damaged) << "this is not a font file at all";
    for (const backends::FontFiles& fonts :
         {backends::FontFiles{"/nonexistent/upbounce/font.ttf", ""}, backends::FontFiles{damaged, damaged}}) {
        HeadlessRenderer renderer(100, 40, fonts);
        // A renderer without fonts is still usable; it lacks text alone.
        ASSERT_TRUE(renderer.Valid());
        EXPECT_FALSE(renderer.Canvas()->HasFont());
        const engine::Vector2 size = renderer.MeasureText("abcd", 20, false);
        // Without a font the width is estimated as 0.55 of the size per character: 0.55 * 20 * 4 =
        // 44.
        EXPECT_FLOAT_EQ(size.x, 0.55f * 20.0f * 4.0f);
        EXPECT_GT(size.y, 20.0f);
        // The first letter takes two bytes, so counting bytes would give 44 here instead of 33.
        EXPECT_FLOAT_EQ(renderer.MeasureText("äbc", 20, false).x, 0.55f * 20.0f * 3.0f) << "characters, not bytes";
        renderer.BeginFrame(kBlue);
        renderer.DrawText("abcd", {0, 0}, 20, {1, 1, 1, 1}, TextAnchor::TopLeft, true);
        renderer.EndFrame();
        // The value -1 means that no pixel differs from the clear colour.
        EXPECT_EQ(InkColumns(renderer, 0, 40, kBlue).second, -1);
    }
}

TEST_F(HeadlessRendererTest, FontFilesAreReadWhenTextFirstNeedsThemNotBefore) {
    const backends::FontFiles system = backends::SdlFontSet::LocateSystemFonts();
    // This test needs a real font file to copy, so it is skipped on a system that has none.
    if (system.regular.empty()) GTEST_SKIP() << "no system font to copy";
    std::filesystem::create_directories(dir_);
    const std::filesystem::path later = dir_ / "later.ttf";
    // The renderer is made while the file is not there yet: it only looks when text is measured.
    HeadlessRenderer renderer(200, 60, backends::FontFiles{later.string(), ""});
    // Asked before the file exists. If the constructor or this call had already looked and settled
    // on having no font, the HasFont check below would fail.
    ASSERT_TRUE(renderer.Valid());
    std::filesystem::copy_file(system.regular, later);
    EXPECT_TRUE(renderer.Canvas()->HasFont());
    renderer.BeginFrame(kBlue);
    // The bold path was left empty, so the bold style has to come from the regular file.
    renderer.DrawText("abcd", {0, 0}, 20, {1, 1, 1, 1}, TextAnchor::TopLeft, true);  // bold, synthesized
    renderer.EndFrame();
    EXPECT_GT(InkColumns(renderer, 0, 60, kBlue).second, 0);
}

TEST_F(HeadlessRendererTest, SavePngFailsCleanlyWhereNoFileCanBeWritten) {
    HeadlessRenderer renderer(8, 8);
    renderer.BeginFrame(kBlue);
    renderer.EndFrame();
    std::filesystem::create_directories(dir_);
    // An ordinary file stands where the target's parent directory would be, so creating that
    // directory fails even for a user with full rights.
    const std::filesystem::path blocker = dir_ / "blocker";
    std::ofstream(blocker) << "a file where a directory would be needed";
    const std::filesystem::path inside = blocker / "frame.png";
    EXPECT_FALSE(renderer.SavePng(inside.string()));
    // Appending an empty name leaves a path that ends in a separator and so names the directory
    // itself.
    EXPECT_FALSE(renderer.SavePng((dir_ / "").string())) << "a directory is not a file name";
    EXPECT_FALSE(renderer.SavePng(""));
    EXPECT_FALSE(std::filesystem::exists(inside));
    // Counts the entries left in the directory: the blocker is the one expected, so a leftover
    // temporary file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1)
        << "no partial file left behind";
}

TEST_F(HeadlessRendererTest, NonsenseSizesBecomeATinyValidSurface) {
    // Both zero and negative sizes are raised to 1.
    HeadlessRenderer renderer(0, -5);
    EXPECT_TRUE(renderer.Valid());
    EXPECT_EQ(renderer.Width(), 1);
    EXPECT_EQ(renderer.Height(), 1);
    renderer.BeginFrame(kRed);
    renderer.EndFrame();
    EXPECT_TRUE(Near(renderer.ReadPixel(0, 0), 255, 0, 0));
    // Reading outside the surface gives transparent black instead of touching memory beyond it.
    EXPECT_EQ(renderer.ReadPixel(1, 0), (Color{0, 0, 0, 0}));
}

}  // namespace
