/*
 * Checks how label text becomes coloured and bold runs, and how those runs are wrapped into visual
 * lines. Parsed lines are printed as one compact string, so a table of inputs and expected strings
 * covers the tag rules, and the same table is run again over lines that already held other text.
 * The wrapping tests feed parsed lines to the layout with a made-up measure of 10 units a byte,
 * which lets each break and x position be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

namespace {

using engine::Color;
using engine::TextLine;

// No case in the table asks for this colour, so a run printed as "base" was not coloured by a tag.
constexpr Color kBase{0.1f, 0.2f, 0.3f, 1.0f};

std::string Hex(Color c) {
    // Adding a half rounds to the nearest byte: without it, a channel stored as a hair under 128 /
    // 255 could print as 7f instead of 80. Channels are taken to lie in 0 to 1.
    const auto byte = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// Lines joined by '|', runs as text{colour} with a '*' for bold; the base colour prints as "base".
std::string Describe(const std::vector<TextLine>& lines) {
    std::string out;
    for (size_t l = 0; l < lines.size(); ++l) {
        // The separator goes before every line but the first, so a trailing empty line shows as a
        // final '|'. No lines at all and one empty line both print as nothing.
        if (l > 0) out += "|";
        for (const auto& run : lines[l]) {
            out += run.text + "{" + (run.color == kBase ? std::string("base") : Hex(run.color)) +
                   (run.bold ? "*" : "") + "}";
        }
    }
    return out;
}

struct MarkupCase {
    const char* input;
    const char* expected;
};

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, ParsesIntoRuns) {
    EXPECT_EQ(Describe(engine::ParseMarkup(GetParam().input, kBase)), GetParam().expected) << GetParam().input;
}

// A label parsed anew into the lines of its last text: what those held must not show through.
TEST_P(MarkupTest, ParsesTheSameIntoLinesThatHeldOtherText) {
    // The earlier texts have fewer and more lines and runs than the cases, with bold and colour
    // among them, so a leftover line, run or style would show.
    for (const char* before : {"", "x", "<b>bold</b> and <color=red>red\nlines</color>\n\n\nmore", "a\nb\nc\nd"}) {
        std::vector<TextLine> lines = engine::ParseMarkup(before, kBase);
        engine::ParseMarkup(GetParam().input, kBase, lines);
        EXPECT_EQ(Describe(lines), GetParam().expected) << "after " << before;
        lines = engine::ParsePlain(before, kBase);
        engine::ParsePlain(GetParam().input, kBase, lines);
        // Whole lines are compared here, not their printed form, against a parse into fresh lines.
        EXPECT_EQ(lines, engine::ParsePlain(GetParam().input, kBase)) << "plain, after " << before;
    }
}

// A closing tag pairs with the nearest open one: in "<color=red>a<color=blue>b</color>" it closes
// blue, so red is unclosed and stays as text in the base colour. Bold and colour may overlap
// without nesting. Six hex digits mean full alpha, while eight carry their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTest,
    ::testing::Values(
        MarkupCase{"plain", "plain{base}"}, MarkupCase{"", ""},
        MarkupCase{"<color=red>hot</color> dog", "hot{ff0000ff} dog{base}"},
        MarkupCase{"<color=yellow>1st</color>", "1st{ffff00ff}"}, MarkupCase{"<COLOR=Lime>x</Color>", "x{00ff00ff}"},
        MarkupCase{"<color=\"orange\">x</color>", "x{ffa500ff}"}, MarkupCase{"<color=#00FF80>g</color>", "g{00ff80ff}"},
        MarkupCase{"<color=#11223344>x</color>", "x{11223344}"},
        MarkupCase{"<color=red>a<color=blue>b</color>c</color>d", "a{ff0000ff}b{0000ffff}c{ff0000ff}d{base}"},
        MarkupCase{"<b>x</b>y", "x{base*}y{base}"},
        MarkupCase{"<b><color=red>x</b>y</color>", "x{ff0000ff*}y{ff0000ff}"},
        // Unknown, unclosed and unopened tags stay as written.
        MarkupCase{"<size=3>x</size>", "<size=3>x</size>{base}"},
        MarkupCase{"<color=red>never closed", "<color=red>never closed{base}"},
        MarkupCase{"<color=red>a<color=blue>b</color>", "<color=red>a{base}b{0000ffff}"},
        MarkupCase{"x</color>", "x</color>{base}"}, MarkupCase{"<color=nope>x</color>", "<color=nope>x</color>{base}"},
        MarkupCase{"<color=#12345>x</color>", "<color=#12345>x</color>{base}"},
        MarkupCase{"<color=#GG0000>x</color>", "<color=#GG0000>x</color>{base}"},
        MarkupCase{"a < b > c", "a < b > c{base}"}, MarkupCase{"<", "<{base}"},
        MarkupCase{"<color=red", "<color=red{base}"}, MarkupCase{"<<b>x</b>", "<{base}x{base*}"},
        // Line breaks split lines, and styles carry across them.
        MarkupCase{"a\nb", "a{base}|b{base}"}, MarkupCase{"a\n\nb\n", "a{base}||b{base}|"},
        MarkupCase{"<color=red>a\nb</color>c", "a{ff0000ff}|b{ff0000ff}c{base}"},
        MarkupCase{"<color=red\n>x</color>", "<color=red{base}|>x</color>{base}"}));

TEST(MarkupColors, EveryNamedColourParses) {
    for (const char* name : {"red", "green", "blue", "yellow", "white", "black", "orange", "cyan", "magenta", "grey",
                             "gray", "lime", "purple", "brown", "silver", "navy", "teal", "maroon", "olive"}) {
        EXPECT_TRUE(engine::ParseMarkupColor(name).has_value()) << name;
    }
    EXPECT_EQ(engine::ParseMarkupColor("grey"), engine::ParseMarkupColor("gray"));
    EXPECT_FALSE(engine::ParseMarkupColor("").has_value());
    EXPECT_FALSE(engine::ParseMarkupColor("#").has_value());
    // Starting with a known name is not enough; the whole word must match.
    EXPECT_FALSE(engine::ParseMarkupColor("reddish").has_value());
}

TEST(PlainText, KeepsTagsAsWrittenAndSplitsLines) {
    EXPECT_EQ(Describe(engine::ParsePlain("<color=red>x</color>\n<b>y", kBase)),
              "<color=red>x</color>{base}|<b>y{base}");
}

// --- wrapping, with every byte 10 units wide

std::vector<std::string> VisualLines(const std::string& markup, float width) {
    const std::vector<TextLine> lines = engine::ParseMarkup(markup, kBase);
    engine::TextLayout layout;
    // The bool is ignored, so bold text measures the same as plain and styles cannot move a break.
    layout.Build(lines, width, true, [](std::string_view s, bool) { return 10.0f * static_cast<float>(s.size()); });
    // Sized by the line count rather than by the pieces, so a visual line without any piece stays
    // in the result as an empty string.
    std::vector<std::string> out(static_cast<size_t>(layout.LineCount()));
    for (const auto& p : layout.Pieces()) {
        // A piece holds no text of its own here: it points into the parsed lines by line, run,
        // byte offset and length, so those lines must stay unchanged while pieces are read.
        const std::string& text = lines[static_cast<size_t>(p.line)][static_cast<size_t>(p.run)].text;
        out[static_cast<size_t>(p.visualLine)] +=
            text.substr(p.offset, p.length) + "@" + std::to_string(static_cast<int>(p.x)) + " ";
    }
    return out;
}

TEST(TextWrap, BreaksAtSpacesAndInsideOverlongWords) {
    using V = std::vector<std::string>;
    // All 11 bytes need 110 units: 80 forces a break, which swallows the space, while exactly 110
    // still fits.
    EXPECT_EQ(VisualLines("hello world", 80), (V{"hello@0 ", "world@0 "}));
    EXPECT_EQ(VisualLines("hello world", 110), (V{"hello@0 world@60 "}));
    EXPECT_EQ(VisualLines("a bb ccc", 45), (V{"a@0 bb@20 ", "ccc@0 "}));
    // Four letters take 40 of the 45 units and a fifth would need 50, so the word is cut after
    // every fourth.
    EXPECT_EQ(VisualLines("abcdefghij", 45), (V{"abcd@0 ", "efgh@0 ", "ij@0 "}));
    EXPECT_EQ(VisualLines("  a", 100), (V{"a@20 "}));  // leading spaces are kept on the first line
    EXPECT_EQ(VisualLines("a\n\nb", 100), (V{"a@0 ", "", "b@0 "}));
    EXPECT_EQ(VisualLines("hello world", 0), (V{"hello@0 world@60 "}));  // no width: no wrapping
    // A word split over colour runs wraps as one word.
    EXPECT_EQ(VisualLines("x <color=red>ab</color>cd", 45), (V{"x@0 ", "ab@0 cd@20 "}));
    // Multi-byte characters are never cut: each "é" is two bytes, 20 units.
    EXPECT_EQ(VisualLines("\xC3\xA9\xC3\xA9\xC3\xA9", 30), (V{"\xC3\xA9@0 ", "\xC3\xA9@0 ", "\xC3\xA9@0 "}));
}

TEST(TextWrap, LineWidthsLeaveOutTrailingSpaces) {
    const std::vector<TextLine> lines = engine::ParseMarkup("ab   cd  ", kBase);
    engine::TextLayout layout;
    layout.Build(lines, 45, true, [](std::string_view s, bool) { return 10.0f * static_cast<float>(s.size()); });
    ASSERT_EQ(layout.LineCount(), 2);
    // "ab   cd" needs 70 units and breaks at 45. Both lines measure 20, without the three spaces
    // at the break or the two at the end.
    EXPECT_FLOAT_EQ(layout.LineWidths()[0], 20.0f);
    EXPECT_FLOAT_EQ(layout.LineWidths()[1], 20.0f);
    // The four characters take one, two, three and four bytes.
    EXPECT_EQ(engine::TextLayout::CountCharacters("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4);
    EXPECT_EQ(engine::TextLayout::CountCharacters("\xC3"), 1);  // a cut sequence counts, never overruns
}

}  // namespace
