#include <gtest/gtest.h>

#include "backends/sdl/TextEntryLayout.h"

namespace {

using backends::TextEntryLayout;
using Box = TextEntryLayout::Box;

struct Case {
    const char* what;
    engine::Rect field;  // screen pixels, origin bottom left
    engine::Vector2 output;
    Box shownAt;
    Box want;
};

TEST(TextEntryLayout, PlacesTheFieldWhereTheScreenIsShownFlippedScaledAndCutToIt) {
    const Case cases[] = {
        {"a high-DPI screen shown at half size, off the page's corner",
         {100, 1720, 880, 136},
         {1080, 1920},
         {10, 20, 540, 960},
         {60, 52, 440, 68}},
        {"the same pixels as the page", {0, 0, 540, 100}, {540, 960}, {0, 0, 540, 960}, {0, 860, 540, 100}},
        {"half below the screen's bottom: the part that shows",
         {0, -50, 1080, 100},
         {1080, 1920},
         {0, 0, 1080, 1920},
         {0, 1870, 1080, 50}},
        {"past the right edge", {1000, 900, 200, 100}, {1080, 1920}, {0, 0, 540, 960}, {500, 460, 40, 50}},
        {"wholly off the screen", {2000, 900, 200, 100}, {1080, 1920}, {0, 0, 540, 960}, {540, 460, 0, 50}},
        {"a screen of no size", {0, 0, 100, 100}, {0, 0}, {5, 6, 540, 960}, {5, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        const Box got = TextEntryLayout::Place(c.field, c.output, c.shownAt);
        EXPECT_FLOAT_EQ(got.left, c.want.left) << c.what;
        EXPECT_FLOAT_EQ(got.top, c.want.top) << c.what;
        EXPECT_FLOAT_EQ(got.width, c.want.width) << c.what;
        EXPECT_FLOAT_EQ(got.height, c.want.height) << c.what;
    }
}

TEST(TextEntryLayout, TheFontFollowsTheFieldButNeverGoesUnderTheSizeIosZoomsInto) {
    EXPECT_FLOAT_EQ(TextEntryLayout::FontSize({0, 0, 300, 68}), 27.2f);
    EXPECT_FLOAT_EQ(TextEntryLayout::FontSize({0, 0, 300, 20}), TextEntryLayout::kMinFontSize);
    EXPECT_FLOAT_EQ(TextEntryLayout::FontSize({0, 0, 0, 0}), TextEntryLayout::kMinFontSize);
}

}  // namespace
