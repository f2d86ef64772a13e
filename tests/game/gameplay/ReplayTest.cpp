/*
 * Checks that a recorded run survives being encoded to bytes or base64 text and decoded again, and
 * that altered text is refused with the right kind of refusal. SampleRun() builds the one rich run
 * that most of the tests share. The refusal cases encode it, alter the bytes through Changed(),
 * sometimes renew the checksum through Resealed(), and hand the text to one parameterized test.
 * The remaining tests cover building a run from a seed, matching it to a course, and the separate
 * ghost track format.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Random.h"
#include "game/data/ByteCoding.h"
#include "game/gameplay/GhostTrack.h"
#include "game/gameplay/Replay.h"

namespace {

using game::Replay;
using game::ReplayCourse;
using game::ReplayIdentity;
using game::ReplayRefusal;
using game::SteerState;

/// A run with a bit of everything: a daily course, paused stretches, a revive, a start held and turned.
Replay SampleRun() {
    Replay r;
    r.identity = ReplayIdentity::Daily(20240301);
    r.random = Replay::StateOfSeed(99);
    r.screenWidth = 768;
    r.screenHeight = 1024;
    r.startSteer = SteerState::Right;
    r.startDir = -1;
    // Left stands twice in a row, so the 37-tick groups give stretches of two lengths, 37 and 74
    // ticks. The 5000 ticks hold 135 full groups and a last one of 5 ticks, which makes 109
    // stretches of equal steering.
    const SteerState pattern[] = {SteerState::None, SteerState::Left, SteerState::Left, SteerState::Both,
                                  SteerState::Right};
    for (int i = 0; i < 5000; ++i) r.ticks.push_back({pattern[(i / 37) % 5], i >= 1200 && i < 1500});
    r.revives.push_back({1100, Replay::StateOfSeed(5)});
    // Filled last, because PlayedTicks() depends on the ticks pushed above. A count that disagrees
    // with them makes the decoder refuse the run.
    r.outcome = {false, 0, -3, r.PlayedTicks()};
    return r;
}

// Renews the checksum after a deliberate change, so that decoding gets past it and has to judge
// the changed field itself. The last four bytes hold the CRC-32 of everything before them, lowest
// byte first. The input must have at least four bytes, or the unsigned subtraction wraps.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
    const size_t body = bytes.size() - 4;
    const uint32_t crc = game::bytecode::Crc32(bytes.data(), body);
    for (int k = 0; k < 4; ++k) bytes[body + static_cast<size_t>(k)] = static_cast<uint8_t>(crc >> (8 * k));
    return bytes;
}

TEST(Replay, EncodesAndDecodesEveryFieldInAFewHundredBytes) {
    const Replay r = SampleRun();
    const std::vector<uint8_t> bytes = r.Encode();
    // Storing even one byte per tick would take 5000 bytes, so this bound holds only while equal
    // neighbouring ticks are stored together.
    EXPECT_LT(bytes.size(), 400u) << "5000 ticks in runs of 37";
    const game::ReplayDecoded back = Replay::Decode(bytes);
    ASSERT_TRUE(back.replay.has_value()) << back.reason;
    EXPECT_EQ(*back.replay, r);
    // The text form is base64, read back whatever whitespace surrounds or breaks it.
    std::string text = r.ToText();
    text.insert(text.size() / 2, "\r\n");
    const game::ReplayDecoded fromText = Replay::FromText("  \n" + text + "\n");
    ASSERT_TRUE(fromText.replay.has_value()) << fromText.reason;
    EXPECT_EQ(*fromText.replay, r);
}

// What a search over the steering hands back: every tick played, from a seed.
TEST(Replay, BuildsFromASeedAndTheSteeringOfEveryTick) {
    const std::vector<SteerState> steering{SteerState::None, SteerState::Right, SteerState::Right, SteerState::Left};
    const Replay r = Replay::FromSteering(ReplayIdentity::Numbered(4, 0xABCDu), 42, steering);
    // A generator seeded directly with 42 must be in the very state the replay stores, or playing
    // it back would draw other random numbers than the search did.
    engine::Random seeded(42);
    EXPECT_EQ(r.random, seeded.State());
    ASSERT_EQ(r.ticks.size(), 4u);
    EXPECT_EQ(r.SteerAt(2), SteerState::Right);
    EXPECT_EQ(r.SteerAt(5), SteerState::None);  // past the end nothing is held
    EXPECT_EQ(r.PlayedTicks(), 4);
    const game::ReplayDecoded back = Replay::FromText(r.ToText());
    ASSERT_TRUE(back.replay.has_value()) << back.reason;
    EXPECT_EQ(*back.replay, r);
}

// One refusal case. The text is a function rather than a string, so the sample run is encoded when
// the case runs and not while the tests are being registered.
struct Damage {
    std::string name;
    std::function<std::string()> text;
    ReplayRefusal refusal;
};

class ReplayRefusals : public ::testing::TestWithParam<Damage> {};

TEST_P(ReplayRefusals, IsRefusedWithItsReason) {
    const game::ReplayDecoded decoded = Replay::FromText(GetParam().text());
    EXPECT_FALSE(decoded.replay.has_value());
    EXPECT_EQ(decoded.refusal, GetParam().refusal) << decoded.reason;
    EXPECT_FALSE(decoded.reason.empty());
}

// Gives the text of a fresh sample run after one change to its bytes. The checksum stays as it was
// unless the change calls Resealed() itself.
std::string Changed(const std::function<void(std::vector<uint8_t>&)>& change) {
    std::vector<uint8_t> bytes = SampleRun().Encode();
    change(bytes);
    return game::bytecode::ToBase64(bytes);
}

// The expected refusals also fix the order of the checks. A missing last byte is Truncated and a
// surplus byte is Malformed, so the length is judged before the checksum, which would otherwise
// report Damaged. NextVersion isn't resealed either, so the version too must be judged before the
// checksum. The cases that aim at a single field are resealed in order to reach it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayRefusals,
    ::testing::Values(
        Damage{"Empty", [] { return std::string(); }, ReplayRefusal::NotAReplay},
        Damage{"NotBase64", [] { return std::string("this is no replay!"); }, ReplayRefusal::NotAReplay},
        Damage{"AnotherFile",
               [] {
                   // Valid base64 with the opening bytes of a PNG image, so the refusal has to
                   // come from the content and not from the text decoding.
                   return game::bytecode::ToBase64({0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6});
               },
               ReplayRefusal::NotAReplay},
        Damage{"CutInItsHeader", [] { return Changed([](auto& b) { b.resize(6); }); }, ReplayRefusal::Truncated},
        Damage{"CutInHalf", [] { return Changed([](auto& b) { b.resize(b.size() / 2); }); }, ReplayRefusal::Truncated},
        Damage{"LastByteMissing", [] { return Changed([](auto& b) { b.pop_back(); }); }, ReplayRefusal::Truncated},
        Damage{"AByteChanged", [] { return Changed([](auto& b) { b[b.size() / 2] ^= 0x10; }); },
               ReplayRefusal::Damaged},
        Damage{"ChecksumChanged", [] { return Changed([](auto& b) { b.back() ^= 0x01; }); }, ReplayRefusal::Damaged},
        Damage{"NextVersion", [] { return Changed([](auto& b) { b[4] = Replay::kVersion + 1; }); },
               ReplayRefusal::UnsupportedVersion},
        Damage{"BytesAfterItsEnd", [] { return Changed([](auto& b) { b.push_back(0); }); }, ReplayRefusal::Malformed},
        Damage{"UnknownCourse", [] { return Changed([](auto& b) { b[9] = 9, b = Resealed(b); }); },
               ReplayRefusal::Malformed},
        Damage{"AllZeroRandomState",
               [] {
                   return Changed([](auto& b) {
                       // Bytes 16 to 31 hold the random state in the encoded form.
                       for (size_t i = 16; i < 32; ++i) b[i] = 0;
                       b = Resealed(b);
                   });
               },
               ReplayRefusal::Malformed},
        Damage{"FourStars", [] { return Changed([](auto& b) { b[38] = 4, b = Resealed(b); }); },
               ReplayRefusal::Malformed}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(Replay, ASealedButMadeUpTickCountIsRefused) {
    // The header claims more ticks than the runs hold: the checksum matches, the fields do not.
    Replay r = SampleRun();
    // Encode() writes this count as given and computes the checksum over it, so Resealed() isn't
    // needed here.
    r.outcome.ticks = r.PlayedTicks() + 1;
    const game::ReplayDecoded decoded = Replay::Decode(r.Encode());
    EXPECT_EQ(decoded.refusal, ReplayRefusal::Malformed) << decoded.reason;
}

TEST(Replay, IsPlayedOnlyOnItsOwnCourse) {
    const Replay level = Replay::FromSteering(ReplayIdentity::Numbered(3, 0x1234u), 1, {SteerState::Left});
    // An empty string means the course matches; otherwise the string is the message to show. The
    // level number is compared before the second value, which is why the same number with 0x9999
    // is reported as another version of the level.
    EXPECT_EQ(level.CheckCourse(ReplayIdentity::Numbered(3, 0x1234u)), "");
    EXPECT_EQ(level.CheckCourse(ReplayIdentity::Numbered(4, 0x1234u)), "a replay of level 3, not of level 4");
    EXPECT_EQ(level.CheckCourse(ReplayIdentity::Numbered(3, 0x9999u)), "made on another version of level 3");
    EXPECT_EQ(level.CheckCourse(ReplayIdentity::Endless()), "a replay of level 3, not of endless");
    const Replay daily = Replay::FromSteering(ReplayIdentity::Daily(20240301), 1, {SteerState::Left});
    EXPECT_EQ(daily.CheckCourse(ReplayIdentity::Daily(20240302)),
              "a replay of daily 2024-03-01, not of daily 2024-03-02");
    EXPECT_EQ(daily.CheckCourse(ReplayIdentity::Daily(20240301)), "");
}

TEST(GhostTrack, KeepsTheBodyToTheCentimetreAndRefusesADamagedText) {
    game::GhostTrack track;
    for (int t = 0; t <= 600; ++t) {
        const float x = 0.01f * static_cast<float>(t % 97) - 0.4f;
        const float y = 3.0f + 0.05f * static_cast<float>(t);
        // The last argument says whether the body is there; it is gone from tick 300 through 360.
        track.Note(t, {x, y}, t < 300 || t > 360);
    }
    // Ticks 0, 3, ... 600 make 600 / 3 + 1 = 201 samples, so the ticks without a body take up
    // samples too.
    ASSERT_EQ(track.samples.size(), 201u);  // every third tick of play
    ASSERT_TRUE(track.At(30.0f).has_value());
    // Tick 31.5 lies halfway between the samples at 30 (y 4.5) and 33 (y 4.65), which gives 4.575.
    // The tolerance leaves room for rounding to a hundredth.
    EXPECT_NEAR(track.At(31.5f)->y, 3.0f + 0.05f * 31.5f, 0.011f);  // between two samples, on the line
    EXPECT_FALSE(track.At(330.0f).has_value());                     // the body was gone
    EXPECT_FALSE(track.At(601.0f).has_value());                     // past the end
    const std::string text = track.ToText();
    EXPECT_LT(text.size(), 201u * 4u);
    std::string why;
    const std::optional<game::GhostTrack> back = game::GhostTrack::FromText(text, &why);
    ASSERT_TRUE(back.has_value()) << why;
    // Exact equality: the text must lose nothing that the samples hold, so any rounding has to
    // happen before they are written out.
    EXPECT_EQ(*back, track);
    std::string damaged = text;
    // An 'A' becomes 'B' and anything else becomes 'A', so the character is sure to differ from
    // what stood there.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(game::GhostTrack::FromText(damaged, &why).has_value());
    EXPECT_FALSE(game::GhostTrack::FromText(text.substr(0, text.size() - 8), &why).has_value());
    EXPECT_FALSE(game::GhostTrack::FromText(SampleRun().ToText(), &why).has_value());  // a replay is no track
}

}  // namespace
