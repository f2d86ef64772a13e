/*
 * Exercises the share code that turns a level into a short "UB:" text and back. Encoding and
 * decoding are run against each other on the numbered levels, on awkward floats and names, and on
 * codes broken up by white space. Codes assembled byte by byte with a local base64 and CRC-32 then
 * pin the packed form without relying on the encoder, and a stored code holds that form fixed. The
 * refusal table pairs each bad text with the fault it must give.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/LevelShareCode.h"
#include "game/data/Levels.h"

namespace {

using game::CustomLevelDataItem;
using game::LevelShareCode;
using Fault = game::LevelShareCode::Fault;

// Fills in just the name and the blocks; uid, author and stars keep their defaults. Those are the
// fields a code carries, so a decoded level can be compared with the result directly.
CustomLevelDataItem FromLevelFile(const game::LevelFile& file) {
    CustomLevelDataItem level;
    level.name = file.name;
    for (const game::LevelBlock& b : file.blocks)
        level.listBlocks.push_back({static_cast<game::BuildingBlockId>(b.id), b.pos});
    return level;
}

/// The same blocks, the floats bit for bit (so -0 and 0 differ).
void ExpectSameLevel(const CustomLevelDataItem& got, const CustomLevelDataItem& want) {
    EXPECT_EQ(got.name, want.name);
    // Guards the indexing below. A failed ASSERT returns from this helper only, so the calling
    // test still runs on.
    ASSERT_EQ(got.listBlocks.size(), want.listBlocks.size());
    for (size_t i = 0; i < got.listBlocks.size(); ++i) {
        EXPECT_EQ(got.listBlocks[i].id, want.listBlocks[i].id) << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(got.listBlocks[i].pos.x), std::bit_cast<uint32_t>(want.listBlocks[i].pos.x))
            << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(got.listBlocks[i].pos.y), std::bit_cast<uint32_t>(want.listBlocks[i].pos.y))
            << i;
    }
}

TEST(LevelShareCode, EveryNumberedLevelComesBackExactlyFromAShortCode) {
    // With no numbered levels the loop would check nothing and the test would still pass.
    ASSERT_FALSE(game::NumberedLevelFiles().empty());
    for (const game::LevelFile& file : game::NumberedLevelFiles()) {
        SCOPED_TRACE(file.name);
        CustomLevelDataItem level = FromLevelFile(file);
        level.uid = "-Nx1";  // what a code does not carry
        level.author = "Maya";
        level.collectedStars = 3;
        const std::string code = LevelShareCode::Encode(level);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix check.
        EXPECT_EQ(code.rfind("UB:", 0), 0u);
        // About four bytes a block: a fraction of the record's JSON.
        EXPECT_LT(code.size(), 40 + 8 * level.listBlocks.size());
        const LevelShareCode::Reading read = LevelShareCode::Decode(code);
        ASSERT_EQ(read.fault, Fault::None);
        ASSERT_TRUE(read.level);
        ExpectSameLevel(*read.level, level);
        // The three values set before encoding must come back as defaults, which shows that
        // sharing a level passes on neither its author nor the player's stars.
        EXPECT_TRUE(read.level->uid.empty());
        EXPECT_TRUE(read.level->author.empty());
        EXPECT_EQ(read.level->collectedStars, 0);
    }
}

TEST(LevelShareCode, AnyFloatAndAnyNameComeBackAsTheyWere) {
    CustomLevelDataItem level;
    level.name = "Ñandú ☃ <b>";
    // Mixes whole hundredths such as -2.35 with values that hundredths cannot hold: both zeros, a
    // subnormal (1.0e-42) and the lowest float. Using v for x and -v for y puts each magnitude on
    // both axes with opposite signs.
    for (const float v : {0.0f, -0.0f, 0.1f, -2.35f, 1.2345678f, 1.0e30f, -3.4028235e38f, 1.0e-42f, 123456.78f}) {
        level.listBlocks.push_back({game::BuildingBlockId::Star, {v, -v}});
    }
    level.listBlocks.push_back({game::BuildingBlockId::RopeWin, {0.25f, 1000.0f}});
    const LevelShareCode::Reading read = LevelShareCode::Decode(LevelShareCode::Encode(level));
    ASSERT_TRUE(read.level);
    ExpectSameLevel(*read.level, level);

    // A level without name or blocks still gets a real code and reads back as a level, unlike an
    // empty text, which is refused as Fault::Empty.
    const CustomLevelDataItem empty;
    const LevelShareCode::Reading none = LevelShareCode::Decode(LevelShareCode::Encode(empty));
    ASSERT_TRUE(none.level);
    ExpectSameLevel(*none.level, empty);
}

TEST(LevelShareCode, WhiteSpaceAroundAndInsideACodeIsSkipped) {
    const CustomLevelDataItem level = FromLevelFile(game::NumberedLevelFiles().front());
    const std::string code = LevelShareCode::Encode(level);
    std::string wrapped = "  \n";
    // Breaks the code after every 20th character (i = 19, 39, ...), the way a mail or chat program
    // might wrap it. The first break falls inside the payload, beyond the prefix.
    for (size_t i = 0; i < code.size(); ++i) wrapped += std::string(1, code[i]) + (i % 20 == 19 ? "\r\n" : "");
    wrapped += "\t ";
    const LevelShareCode::Reading read = LevelShareCode::Decode(wrapped);
    ASSERT_TRUE(read.level);
    ExpectSameLevel(*read.level, level);
}

// --- a packed form built by hand, to make codes a writer never makes ---

std::string Base64Url(const std::vector<uint8_t>& bytes) {
    // A character's place in this string is its 6-bit value. The last two are '-' and '_', not the
    // '+' and '/' of plain base64, which is why a '+' in a code is refused further down.
    static const char* kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (const uint8_t b : bytes) {
        // Old bits shifted out at the top do no harm: at most 4 are pending from the byte before,
        // so no more than 12 matter here.
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) out.push_back(kChars[(acc >> (bits -= 6)) & 0x3F]);
    }
    // The 2 or 4 bits left over are filled up with zeros on the right, and no '=' follows. One
    // byte thus gives two characters, two bytes give three.
    if (bits > 0) out.push_back(kChars[(acc << (6 - bits)) & 0x3F]);
    return out;
}

/// "UB:" and the bytes with their CRC-32 (zip's) after them.
std::string Sealed(std::vector<uint8_t> bytes) {
    // Works bit by bit, lowest bit first, with the register inverted before and after. A correct
    // checksum lets the hand-built forms get past that check, so a refusal comes from their
    // content.
    uint32_t c = 0xFFFFFFFFu;
    for (const uint8_t b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    // The checksum goes in lowest byte first; another order would make every sealed form read as
    // damaged.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(c >> (8 * i)));
    return "UB:" + Base64Url(bytes);
}

TEST(LevelShareCode, AHandBuiltCodeReadsAsTheFormSays) {
    // Version 1, no flags, the name "Hi", two blocks: a platform at (0, -6) and the rope 3.5 higher (in hundredths,
    // zigzag: -600 is 1199 = 0xAF 0x09; +350 is 700 = 0xBC 0x05).
    const std::vector<uint8_t> form{1, 0, 2, 'H', 'i', 2, 0x00, 0x00, 0xAF, 0x09, 14, 0x00, 0xBC, 0x05};
    const LevelShareCode::Reading read = LevelShareCode::Decode(Sealed(form));
    ASSERT_EQ(read.fault, Fault::None);
    ASSERT_EQ(read.level->listBlocks.size(), 2u);
    EXPECT_EQ(read.level->name, "Hi");
    EXPECT_EQ(read.level->listBlocks[0].pos.y, -6.0f);
    EXPECT_EQ(read.level->listBlocks[1].id, game::BuildingBlockId::RopeWin);
    // The y of a block is stored as the step from the block before: 0xBC 0x05 is 60 + 5 * 128 =
    // 700, which unfolds to +350, and -600 + 350 = -250 hundredths.
    EXPECT_EQ(read.level->listBlocks[1].pos.y, -2.5f);
    EXPECT_EQ(LevelShareCode::Encode(*read.level), Sealed(form));  // the writer makes the same code
}

TEST(LevelShareCode, ACodeGivenOutBeforeStillReadsAndIsWrittenTheSame) {
    // Written by an earlier build: a code a player already passed on must keep its meaning, and the
    // same level must keep its code. Whole hundredths, raw floats (-0 among them), a name beyond ASCII.
    const std::string stored = "UB:AQAJw5xiZXIg4piDBgAArwkE-gH0Aw3PBdAFPFEGnj_K8klxEwAAAIDQ2sQJDtYD7cbECdaFswI";
    CustomLevelDataItem level;
    level.name = "Über ☃";
    level.listBlocks = {{game::BuildingBlockId::BounceBlockAzure, {0.0f, -6.0f}},
                        {game::BuildingBlockId::FallBlock, {1.25f, -3.5f}},
                        {game::BuildingBlockId::Star, {-2.35f, 0.1f}},
                        {game::BuildingBlockId::Turret, {1.2345678f, 1.0e30f}},
                        {game::BuildingBlockId::DestroyBlockCircle, {-0.0f, 100000.5f}},
                        {game::BuildingBlockId::RopeWin, {0.0f, 12.75f}}};
    const LevelShareCode::Reading read = LevelShareCode::Decode(stored);
    ASSERT_EQ(read.fault, Fault::None);
    ExpectSameLevel(*read.level, level);
    // Compared with the literal, not with a fresh code, so a change made to writer and reader
    // alike still fails here.
    EXPECT_EQ(LevelShareCode::Encode(level), stored);
}

TEST(LevelShareCode, DamagedOrForeignTextsAreRefusedWithTheirReason) {
    // at(4) throws if there are fewer than five numbered levels.
    CustomLevelDataItem level = FromLevelFile(game::NumberedLevelFiles().at(4));
    const std::string code = LevelShareCode::Encode(level);
    // Version, flags, name length, "Sky", one block, then the block's head byte, x and y. The
    // left-over-byte case below is this form with one more zero.
    const std::vector<uint8_t> sky{1, 0, 3, 'S', 'k', 'y', 1, 0x00, 0x00, 0x00};
    std::string changed = code;
    // Picks a replacement that is sure to differ: 'A' becomes 'B', anything else becomes 'A'.
    changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
    std::string swapped = code;
    std::swap(swapped[10], swapped[11]);
    // Swapping two equal characters changes nothing, so the next neighbour is tried instead.
    if (swapped == code) std::swap(swapped[10], swapped[12]);
    CustomLevelDataItem unknownKind = level;
    // One above the rope's 14. The code is whole and its checksum fits, so the expected fault is
    // Unusable, not Damaged.
    unknownKind.listBlocks[0].id = static_cast<game::BuildingBlockId>(15);
    CustomLevelDataItem tooMany;
    tooMany.listBlocks.assign(2001, {game::BuildingBlockId::BounceBlockAzure, {0.0f, 0.0f}});
    CustomLevelDataItem badName;
    // The bytes 0xFF and 0xFE never occur in UTF-8.
    badName.name = "\xFF\xFE";
    struct Case {
        const char* what;
        std::string text;
        Fault fault;
    };
    // Damaged covers broken text or form, Newer a version or flag not yet known, and Unusable a
    // well-formed code whose level cannot be played. The endless number has ten bytes of seven
    // bits, 70 in all, more than 64 bits hold. The raw coordinate 00 00 C0 7F is 0x7FC00000, a
    // NaN.
    const std::vector<Case> cases{
        {"nothing", "", Fault::Empty},
        {"only white space", " \n\t ", Fault::Empty},
        {"a sentence", "Try my level!", Fault::NotACode},
        {"the prefix in lower case", "ub:" + code.substr(3), Fault::NotACode},
        {"a web address", "https://example.com/level", Fault::NotACode},
        {"the prefix alone", "UB:", Fault::Damaged},
        {"one character changed", changed, Fault::Damaged},
        {"two characters swapped", swapped, Fault::Damaged},
        {"the last character lost", code.substr(0, code.size() - 1), Fault::Damaged},
        {"half of it", code.substr(0, code.size() / 2), Fault::Damaged},
        {"something after it", code + "A", Fault::Damaged},
        {"a character of plain base64", code.substr(0, 8) + "+" + code.substr(9), Fault::Damaged},
        {"padding", code + "==", Fault::Damaged},
        {"a version to come", Sealed({2, 0, 0, 0}), Fault::Newer},
        {"a flag of a form to come", Sealed({1, 1, 0, 0}), Fault::Newer},
        {"version 0", Sealed({0, 0, 0, 0}), Fault::Damaged},
        {"more blocks said than there are", Sealed({1, 0, 0, 5, 0x00, 0x00, 0x00}), Fault::Damaged},
        {"a name longer than the code", Sealed({1, 0, 200, 'a'}), Fault::Damaged},
        {"a byte left over", Sealed({1, 0, 3, 'S', 'k', 'y', 1, 0x00, 0x00, 0x00, 0x00}), Fault::Damaged},
        {"unknown bits in a block", Sealed({1, 0, 0, 1, 0x40, 0x00, 0x00}), Fault::Damaged},
        {"an endless number",
         Sealed({1, 0, 0, 1, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}), Fault::Damaged},
        {"a block kind the game does not know", LevelShareCode::Encode(unknownKind), Fault::Unusable},
        {"more blocks than a level may have", LevelShareCode::Encode(tooMany), Fault::Unusable},
        {"a name that is not text", LevelShareCode::Encode(badName), Fault::Unusable},
        {"a raw coordinate that is no number", Sealed({1, 0, 0, 1, 0x30, 0x00, 0x00, 0xC0, 0x7F, 0, 0, 0, 0}),
         Fault::Unusable},
    };
    ASSERT_EQ(LevelShareCode::Decode(Sealed(sky)).fault, Fault::None);  // the form the bad ones stray from
    for (const Case& c : cases) {
        const LevelShareCode::Reading read = LevelShareCode::Decode(c.text);
        EXPECT_EQ(read.fault, c.fault) << c.what;
        // A refusal must not hand over a half-read level along with the fault.
        EXPECT_FALSE(read.level) << c.what;
        EXPECT_FALSE(LevelShareCode::Message(c.fault).empty()) << c.what;
    }
}

// Each control character turns into one space, so the name keeps its length; unlike invalid UTF-8,
// it does not make the code unusable.
TEST(LevelShareCode, ControlCharactersInANameBecomeSpaces) {
    CustomLevelDataItem level;
    level.name = "Sky\nGarden\t!";
    const LevelShareCode::Reading read = LevelShareCode::Decode(LevelShareCode::Encode(level));
    ASSERT_TRUE(read.level);
    EXPECT_EQ(read.level->name, "Sky Garden !");
}

}  // namespace
