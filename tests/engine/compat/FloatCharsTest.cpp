/*
 * Holds the portable float-to-text and text-to-double routines to the behaviour of the standard
 * library's to_chars and from_chars. A float is written as text and read back as a double along
 * both paths, and the two doubles must match exactly. Further tests cover the length of the text,
 * a buffer that is too small, and the malformed input the readers must refuse.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/compat/FloatChars.h"
#include "engine/data/Random.h"

namespace {

// What the standard library makes of a float: the double its shortest text reads back as.
double StdWidened(float value) {
    // Going through text differs from a plain cast: 0.1f becomes "0.1" and reads back as the
    // double 0.1, whereas casting it gives about 0.10000000149.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = 0.0;
    std::from_chars(text, written.ptr, widened);
    return widened;
}

double PortableWidened(float value) {
    char text[32];
    const char* end = engine::compat::PortableFloatToChars(text, text + sizeof text, value);
    EXPECT_NE(end, nullptr) << value;
    // Starts from an unlikely value, so a reader that reports success without storing a result
    // does not pass as zero.
    double widened = -12345.0;
    EXPECT_TRUE(engine::compat::PortableCharsToDouble(text, end, widened))
        << std::string(text, static_cast<std::size_t>(end - text));
    return widened;
}

TEST(FloatChars, PortableFormReadsBackAsTheStandardOne) {
    // Mixes signed zeros, whole numbers, fractions with no exact binary form, powers of two and
    // the extremes of the float range, including the smallest subnormal.
    const float table[] = {0.0f,
                           -0.0f,
                           0.1f,
                           -4.0f,
                           1.5f,
                           3.14159274f,
                           1e-7f,
                           123456.789f,
                           16.0f,
                           1e10f,
                           -2.5e-3f,
                           0.3f,
                           1.0f / 3.0f,
                           8388608.0f,
                           -132817338368.0f,
                           33554432.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::lowest()};
    for (const float value : table) EXPECT_EQ(PortableWidened(value), StdWidened(value)) << value;
    engine::Random random;
    // A fixed seed repeats the same sequence, so a failing value can be reproduced.
    random.Seed(7);
    for (int i = 0; i < 20000; ++i) {
        // Drawing the exponent evenly spreads the values across magnitudes instead of crowding
        // them near 1. The product stays within 1e30, well inside what a float can hold.
        const float value = random.Range(-1.0f, 1.0f) * std::pow(10.0f, random.Range(-30.0f, 30.0f));
        ASSERT_EQ(PortableWidened(value), StdWidened(value)) << value;
    }
}

TEST(FloatChars, PortableTextIsShortAndNeedsASmallBuffer) {
    char text[32];
    const char* end = engine::compat::PortableFloatToChars(text, text + sizeof text, 0.1f);
    ASSERT_NE(end, nullptr);
    // The returned end pointer gives the length, so the text is taken as a range and not as a
    // terminated string.
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)), "0.1");
    char tiny[2];
    // "0.125" needs five characters and only two are available, so the call must return null.
    EXPECT_EQ(engine::compat::PortableFloatToChars(tiny, tiny + sizeof tiny, 0.125f), nullptr);
}

TEST(FloatChars, ReadingRejectsWhatIsNotAPlainNumber) {
    // Several entries begin with a valid number, such as 1.5 in "1.5abc" or 1 in "1e".
    // std::from_chars alone would accept that prefix, so the readers must also insist that the
    // whole range is consumed.
    const char* bad[] = {"", " 1", "+1", "0x10", "1.5abc", "abc", "1e"};
    for (const char* text : bad) {
        double value = 42.0;
        EXPECT_FALSE(engine::compat::PortableCharsToDouble(text, text + std::strlen(text), value)) << text;
        EXPECT_FALSE(engine::compat::CharsToDouble(text, text + std::strlen(text), value)) << text;
        // A refused text must leave the output untouched, and this holds across both readers.
        EXPECT_EQ(value, 42.0) << text;
    }
    double value = 0.0;
    const char good[] = "-2.5e-3";
    EXPECT_TRUE(engine::compat::PortableCharsToDouble(good, good + std::strlen(good), value));
    EXPECT_EQ(value, -2.5e-3);
}

}  // namespace
