/*
 * Checks the JSON conversion that UPB_JSON_RECORD gives to plain structs, using small record types
 * declared here. ToJsonText turns a record into compact text and TryFromJsonText fills an existing
 * record from text, so the tests write, read back and compare. The records nest, from level list
 * to level to block to enum and vector, so one sample runs through several layers. SkyLevels and
 * kSkyText hold the same data as object and as text and must change together. Later tests start
 * from targets that already hold values, because absent members have to keep them and a failed
 * read must change nothing.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace {

// Enum members travel as their numeric value: Spring is written as 14, not as its position 1 or
// its name.
enum class BlockId { Start = 0, Spring = 14 };

struct BlockRecord {
    BlockId id = BlockId::Start;
    engine::Vector2 pos;
    bool operator==(const BlockRecord&) const = default;
};
// The order of the macro's arguments is the order of the members in the text. Swapping id and pos
// here would break the byte comparison with kSkyText.
UPB_JSON_RECORD(BlockRecord, id, pos)

struct LevelRecord {
    std::string uid;
    // The defaults of name and author are recognisable texts, so a reader that cleared absent
    // members instead of leaving them alone would be noticed.
    std::string name = "Untitled";
    std::vector<BlockRecord> listBlocks;
    std::string author = "Guest";
    int collectedStars = 0;
    bool operator==(const LevelRecord&) const = default;
};
UPB_JSON_RECORD(LevelRecord, uid, name, listBlocks, author, collectedStars)

struct LevelListRecord {
    std::vector<LevelRecord> listLevels;
    bool operator==(const LevelListRecord&) const = default;
};
UPB_JSON_RECORD(LevelListRecord, listLevels)

struct StarsRecord {
    std::vector<int> listLevelStar;
    bool operator==(const StarsRecord&) const = default;
};
UPB_JSON_RECORD(StarsRecord, listLevelStar)

struct OptionsRecord {
    // The round-trip test gives each of these members a value other than its default, so a member
    // that the reader skipped makes the comparison fail.
    bool music = true;
    float volume = 0.8f;
    std::vector<std::string> unlocked{"classic"};
    std::vector<float> weights;
    engine::Vector3 offset{1.0f, 2.0f, 3.0f};
    bool operator==(const OptionsRecord&) const = default;
};
UPB_JSON_RECORD(OptionsRecord, music, volume, unlocked, weights, offset)

struct FloatRecord {
    // The tests compare f directly, and by its bits where the sign of zero matters, since == takes
    // 0.0 and -0.0 as equal.
    float f = 0.0f;
};
UPB_JSON_RECORD(FloatRecord, f)

LevelListRecord SkyLevels() {
    LevelRecord sky;
    // Author and collectedStars stay at their defaults, yet kSkyText contains both: the writer
    // does not leave out default values.
    sky.name = "Sky";
    sky.listBlocks = {{BlockId::Start, {0.0f, -4.0f}}, {BlockId::Spring, {0.0f, 6.5f}}};
    return {{sky}};
}

// The two raw literals join into one string without a gap. Floats with a whole value keep their
// ".0", while ints and enums have none.
constexpr const char* kSkyText =
    R"({"listLevels":[{"uid":"","name":"Sky","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-4.0}},)"
    R"({"id":14,"pos":{"x":0.0,"y":6.5}}],"author":"Guest","collectedStars":0}]})";

TEST(JsonRecord, WritesNestedRecordsByteForByteAndReadsThemBack) {
    EXPECT_EQ(engine::ToJsonText(SkyLevels()), kSkyText);

    LevelListRecord read;
    std::string error;
    ASSERT_TRUE(engine::TryFromJsonText(kSkyText, read, &error)) << error;
    EXPECT_EQ(read, SkyLevels());
}

TEST(JsonRecord, RoundTripsIntListsAndOtherMemberKinds) {
    const StarsRecord stars{{0}};
    EXPECT_EQ(engine::ToJsonText(stars), R"({"listLevelStar":[0]})");
    // The target starts with two elements so that [0] has to replace the list. Appending would
    // give 7, 7, 0 and overwriting in place would give 0, 7.
    StarsRecord starsRead{{7, 7}};
    ASSERT_TRUE(engine::TryFromJsonText(R"({"listLevelStar":[0]})", starsRead));
    EXPECT_EQ(starsRead, stars);

    // The fractions are sums of powers of two, so they are exact as floats. The quotes inside the
    // second string check escaping in both directions.
    const OptionsRecord options{false, 0.25f, {"classic", "neon \"x\""}, {0.5f, -1.0f}, {0.0f, 0.5f, -2.0f}};
    const std::string text = engine::ToJsonText(options);
    EXPECT_EQ(text, R"({"music":false,"volume":0.25,"unlocked":["classic","neon \"x\""],"weights":[0.5,-1.0],)"
                    R"("offset":{"x":0.0,"y":0.5,"z":-2.0}})");
    OptionsRecord read;
    ASSERT_TRUE(engine::TryFromJsonText(text, read));
    EXPECT_EQ(read, options);
}

TEST(JsonRecord, FloatsUseTheShortestTextThatReadsBack) {
    // Each text has just enough digits to identify the float. Widening to double first would print
    // 0.1f as 0.10000000149011612.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0.0"},
        {-4.0f, "-4.0"},
        {6.5f, "6.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {-0.0f, "-0.0"},
        {123.456f, "123.456"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(engine::ToJsonText(FloatRecord{value}), R"({"f":)" + expected + "}") << value;
    }

    // The fixed seed makes the same 20000 bit patterns come up on each run, so a failure can be
    // repeated.
    std::mt19937 bits(1234);
    for (int i = 0; i < 20000; ++i) {
        // Drawing bits instead of values also reaches tiny, huge and subnormal floats, which a
        // uniform range would hardly touch.
        const auto value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        // Infinities and NaNs are written as null, so they cannot round-trip.
        if (!std::isfinite(value)) continue;
        // The target starts from a value different from the expected one; otherwise a reader that
        // left f alone would pass when the pattern happened to be 1.0.
        FloatRecord read{value == 1.0f ? 2.0f : 1.0f};
        ASSERT_TRUE(engine::TryFromJsonText(engine::ToJsonText(FloatRecord{value}), read));
        ASSERT_EQ(std::bit_cast<uint32_t>(read.f), std::bit_cast<uint32_t>(value))
            << engine::ToJsonText(FloatRecord{value});
    }
}

TEST(JsonRecord, MissingUnknownAndNullMembersKeepCurrentValues) {
    LevelRecord fromEmpty;
    ASSERT_TRUE(engine::TryFromJsonText("{}", fromEmpty));
    EXPECT_EQ(fromEmpty, LevelRecord{});

    LevelRecord level;
    level.author = "Ana";
    level.collectedStars = 2;
    // Neither "future" nor "extra" is a member, so both are skipped, the first with its whole
    // nested content. The null leaves "Ana" in place, and the absent collectedStars stays 2.
    ASSERT_TRUE(engine::TryFromJsonText(R"({"name":"Cave","future":{"a":[1,2]},"author":null,"extra":3})", level));
    EXPECT_EQ(level.name, "Cave");
    EXPECT_EQ(level.author, "Ana");
    EXPECT_EQ(level.collectedStars, 2);

    // Whole numbers written as floats still fill ints and enums.
    BlockRecord block;
    // The reverse also holds: y takes a 3 written without a fraction. The absent x keeps the 0 it
    // had, because a nested record is filled member by member too.
    ASSERT_TRUE(engine::TryFromJsonText(R"({"id":14.0,"pos":{"y":3}})", block));
    EXPECT_EQ(block.id, BlockId::Spring);
    EXPECT_EQ(block.pos, engine::Vector2(0.0f, 3.0f));
}

TEST(JsonRecord, BadTextFailsAndLeavesTheTargetUntouched) {
    // The second string must occur in the error: the kind of value found at the top level, or the
    // path to the bad member with indexes from zero, as in listBlocks[1].pos.x. For
    // collectedStars, 5000000000 is beyond the int maximum of 2147483647, 1.5 would lose its
    // fraction, and true does not count as 1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"{", ""},
        {R"({"name":"Sky",})", ""},
        {"[]", "array"},
        {R"("level")", "string"},
        {"42", "number"},
        {R"({"collectedStars":"3"})", "collectedStars"},
        {R"({"collectedStars":1.5})", "collectedStars"},
        {R"({"collectedStars":5000000000})", "collectedStars"},
        {R"({"collectedStars":true})", "collectedStars"},
        {R"({"name":5})", "name"},
        {R"({"listBlocks":{}})", "listBlocks"},
        {R"({"listBlocks":[{"id":0},{"pos":{"x":"left"}}]})", "listBlocks[1].pos.x"},
        {R"({"listBlocks":[{"id":true}]})", "listBlocks[0].id"},
        {R"({"listBlocks":[7]})", "listBlocks[0]"},
    };
    const LevelRecord original = SkyLevels().listLevels.front();
    for (const auto& [text, mention] : cases) {
        // The target starts with two blocks of its own. In the pos.x case the first block of the
        // text is valid before the second fails, so storing elements as they are read would show
        // up here.
        LevelRecord target = original;
        std::string error;
        EXPECT_FALSE(engine::TryFromJsonText(text, target, &error)) << text;
        EXPECT_EQ(target, original) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_NE(error.find(mention), std::string::npos) << text << " -> " << error;
    }

    // 1e300 fits a double but exceeds the float maximum of about 3.4e38. It has to fail instead of
    // turning into infinity.
    FloatRecord huge{1.0f};
    EXPECT_FALSE(engine::TryFromJsonText(R"({"f":1e300})", huge));
    EXPECT_EQ(huge.f, 1.0f);
    // The largest float itself must still pass that range check.
    FloatRecord largest{1.0f};
    ASSERT_TRUE(engine::TryFromJsonText(engine::ToJsonText(FloatRecord{std::numeric_limits<float>::max()}), largest));
    EXPECT_EQ(largest.f, std::numeric_limits<float>::max());
}

TEST(JsonRecord, WorksWithNlohmannConversionsAndOddStrings) {
    // The macro's conversions also serve nlohmann directly, here by assignment and through get.
    // The ordered type matters: plain nlohmann::json sorts its keys and would put author before
    // uid.
    const nlohmann::ordered_json json = SkyLevels();
    EXPECT_EQ(json.dump(), kSkyText);
    EXPECT_EQ(json.get<LevelListRecord>(), SkyLevels());

    // Invalid UTF-8 must not throw out of the writer.
    LevelRecord level;
    // The byte 0xFF does not occur in valid UTF-8, and nlohmann's dump throws on it by default.
    // Here U+FFFD, the bytes EF BF BD, takes its place, so such a name does not come back
    // unchanged.
    level.name = std::string("bad \xFF byte");
    const std::string text = engine::ToJsonText(level);
    LevelRecord read;
    ASSERT_TRUE(engine::TryFromJsonText(text, read));
    EXPECT_EQ(read.name, "bad \xEF\xBF\xBD byte");

    // Non-finite floats have no JSON form: they are written as null and read back as "missing".
    FloatRecord nan{std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ(engine::ToJsonText(nan), R"({"f":null})");
    FloatRecord kept{2.0f};
    ASSERT_TRUE(engine::TryFromJsonText(engine::ToJsonText(nan), kept));
    EXPECT_EQ(kept.f, 2.0f);
}

}  // namespace
