/*
 * Converts a recorded run to a compact byte block, or its Base64 text, and back. Encode writes a
 * header, the fields, run-length coded ticks and a trailing checksum. Decode tests magic, version,
 * length and checksum in that order before ReadBody parses the fields, and each failure returns
 * through Refuse with its own kind and reason. ReadBody must read the fields in exactly the order
 * and widths Encode writes them, so a layout change has to touch both.
 */
#include "game/gameplay/Replay.h"

#include <cstdint>

#include "engine/data/Random.h"
#include "game/data/ByteCoding.h"
#include "game/data/DailyClimbData.h"

namespace game {

namespace {

constexpr std::array<uint8_t, 4> kMagic{'U', 'B', 'R', 'P'};
// 4 magic bytes + 1 version byte + 4 length bytes = 9; the length therefore starts at offset 5,
// which Encode relies on when it patches it.
constexpr size_t kHeaderBytes = 9;  // magic, version, total length
constexpr size_t kChecksumBytes = 4;
constexpr int kStartSteerBits = 0x3;
// The start byte holds the steering in bits 0 and 1 and the direction code in the two bits above.
constexpr int kStartDirShift = 2;

ReplayDecoded Refuse(ReplayRefusal refusal, std::string reason) {
    ReplayDecoded out;
    out.refusal = refusal;
    out.reason = std::move(reason);
    return out;
}

// Returns false in every case, so ReadBody can set the reason and leave in one statement.
bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

/// The fields after the header, up to the checksum; false (with the reason) when they make no sense.
bool ReadBody(bytecode::Reader& in, Replay& r, std::string& why) {
    uint8_t course = 0, start = 0, flags = 0, stars = 0;
    uint16_t level = 0, width = 0, height = 0;
    uint32_t content = 0;
    uint64_t ticksPlayed = 0, reviveCount = 0, tickCount = 0, runCount = 0;
    int64_t distance = 0;
    // The reads are not tested one by one; Failed is asked once after the group, before any value
    // is judged.
    in.U8(course);
    in.U16(level);
    in.U32(content);
    for (uint32_t& word : r.random) in.U32(word);
    in.U16(width);
    in.U16(height);
    in.U8(start);
    in.U8(flags);
    in.U8(stars);
    in.SVar(distance);
    in.Var(ticksPlayed);
    in.Var(reviveCount);
    if (in.Failed()) return Fail(why, "the header is cut short");
    // The range is checked before the cast below, so an unlisted number does not become a
    // ReplayCourse.
    if (course < 1 || course > 4) return Fail(why, "an unknown course " + std::to_string(course));
    r.identity = {static_cast<ReplayCourse>(course), level, content};
    if (r.identity.course == ReplayCourse::Numbered && level == 0) return Fail(why, "level 0");
    if (r.random == Replay::Random{}) return Fail(why, "an all-zero random state");
    if (width < Replay::kMinScreen || height < Replay::kMinScreen || width > Replay::kMaxScreen ||
        height > Replay::kMaxScreen) {
        return Fail(why, "a screen of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
    r.screenWidth = width;
    r.screenHeight = height;
    // Bits above the direction must be 0, and direction code 3 has no meaning because Encode
    // writes only 0, 1 or 2.
    if ((start >> (kStartDirShift + 2)) != 0 || ((start >> kStartDirShift) & 0x3) == 3) {
        return Fail(why, "an unknown start state");
    }
    r.startSteer = static_cast<SteerState>(start & kStartSteerBits);
    const int dir = (start >> kStartDirShift) & 0x3;
    r.startDir = dir == 1 ? -1 : (dir == 2 ? 1 : 0);
    if (flags > 1 || stars > 3) return Fail(why, "an impossible outcome");
    // The distance is read as 64 bits, and this check lets it pass the cast to int unchanged.
    if (distance < INT32_MIN || distance > INT32_MAX) return Fail(why, "a distance out of range");
    // The tick count stays 0 for now, since it can be judged only once the ticks are read.
    r.outcome = {flags == 1, stars, static_cast<int>(distance), 0};
    if (reviveCount > static_cast<uint64_t>(Replay::kMaxRevives)) return Fail(why, "too many revives");
    uint64_t lastRevive = 0;
    for (uint64_t i = 0; i < reviveCount; ++i) {
        ReplayRevive revive;
        uint64_t after = 0;
        in.Var(after);
        for (uint32_t& word : revive.random) in.U32(word);
        if (in.Failed()) return Fail(why, "the revives are cut short");
        // Revive ticks must start at 1 or later and strictly rise: 5 then 9 passes, 5 then 5 is
        // refused.
        if (after == 0 || after <= lastRevive || after > static_cast<uint64_t>(Replay::kMaxTicks)) {
            return Fail(why, "revives out of order");
        }
        lastRevive = after;
        revive.afterTick = static_cast<int>(after);
        r.revives.push_back(revive);
    }
    in.Var(tickCount);
    in.Var(runCount);
    if (in.Failed()) return Fail(why, "the ticks are cut short");
    if (tickCount > static_cast<uint64_t>(Replay::kMaxTicks)) return Fail(why, "a run longer than six hours");
    // A run covers at least one tick and takes at least one byte, so a larger count than either is
    // refused before the loop.
    if (runCount > tickCount || runCount > in.Left()) return Fail(why, "more runs than ticks");
    // The count is already capped by kMaxTicks, which bounds this allocation.
    r.ticks.reserve(static_cast<size_t>(tickCount));
    for (uint64_t i = 0; i < runCount; ++i) {
        uint64_t run = 0;
        if (!in.Var(run)) return Fail(why, "the ticks are cut short");
        // Reverses the packing in Encode: 38 is binary 100110, so 38 >> 3 = 4 gives 5 ticks, bit 2
        // marks them paused and the low bits give steer 2.
        const uint64_t length = (run >> 3) + 1;
        // Earlier passes keep the size within tickCount, so the subtraction cannot wrap below
        // zero.
        if (length > tickCount - r.ticks.size()) return Fail(why, "runs beyond the tick count");
        const ReplayTick tick{static_cast<SteerState>(run & 0x3), (run & 0x4) != 0};
        r.ticks.insert(r.ticks.end(), static_cast<size_t>(length), tick);
    }
    if (r.ticks.size() != tickCount) return Fail(why, "runs short of the tick count");
    // This has to wait until here because the revives are stored before the tick count.
    if (lastRevive > tickCount) return Fail(why, "a revive after the last tick");
    // Paused ticks do not count as played: 100 recorded ticks with 20 paused allow at most 80.
    if (ticksPlayed > static_cast<uint64_t>(r.PlayedTicks())) return Fail(why, "more ticks played than recorded");
    r.outcome.ticks = static_cast<int>(ticksPlayed);
    if (in.Left() != 0) return Fail(why, "bytes after the ticks");
    return true;
}

}  // namespace

std::string ReplayIdentity::Describe() const {
    switch (course) {
        case ReplayCourse::Numbered:
            return "level " + std::to_string(level);
        case ReplayCourse::Endless:
            return "endless";
        case ReplayCourse::Daily:
            // For a daily course, content is the date number itself, which is why CheckCourse
            // words a mismatch there as a different course.
            return "daily " + DateText(static_cast<int>(content));
        case ReplayCourse::Custom:
            return "custom level";
    }
    return "unknown";
}

Replay::Random Replay::StateOfSeed(uint64_t seed) {
    // Takes the state right after seeding, before any number is drawn.
    return engine::Random(seed).State();
}

Replay Replay::FromSteering(ReplayIdentity identity, uint64_t seed, const std::vector<SteerState>& steering) {
    Replay r;
    r.identity = identity;
    r.random = StateOfSeed(seed);
    r.ticks.reserve(steering.size());
    for (const SteerState s : steering) r.ticks.push_back({s, false});
    // None of these ticks is paused, so the played count equals the number of steering entries.
    r.outcome.ticks = static_cast<int>(steering.size());
    return r;
}

int Replay::PlayedTicks() const {
    int n = 0;
    for (const ReplayTick& t : ticks) n += t.paused ? 0 : 1;
    return n;
}

SteerState Replay::SteerAt(int tick) const {
    // Ticks count from 1, so tick 1 is ticks[0]; tick 0 and anything past the end steer nowhere.
    if (tick < 1 || tick > static_cast<int>(ticks.size())) return SteerState::None;
    return ticks[static_cast<size_t>(tick - 1)].steer;
}

std::vector<uint8_t> Replay::Encode() const {
    bytecode::Writer out;
    for (const uint8_t m : kMagic) out.U8(m);
    out.U8(kVersion);
    out.U32(0);  // the length, filled in below
    out.U8(static_cast<uint8_t>(identity.course));
    out.U16(static_cast<uint16_t>(identity.level));
    out.U32(identity.content);
    for (const uint32_t word : random) out.U32(word);
    out.U16(static_cast<uint16_t>(screenWidth));
    out.U16(static_cast<uint16_t>(screenHeight));
    const int dir = startDir < 0 ? 1 : (startDir > 0 ? 2 : 0);
    // A body facing right (code 2) with steer value 1 gives 1 | (2 << 2) = 9.
    out.U8(static_cast<uint8_t>(static_cast<int>(startSteer) | (dir << kStartDirShift)));
    out.U8(outcome.won ? 1 : 0);
    out.U8(static_cast<uint8_t>(outcome.stars));
    out.SVar(outcome.distance);
    out.Var(static_cast<uint64_t>(outcome.ticks));
    out.Var(revives.size());
    for (const ReplayRevive& revive : revives) {
        out.Var(static_cast<uint64_t>(revive.afterTick));
        for (const uint32_t word : revive.random) out.U32(word);
    }
    // Runs of equal ticks, one varint each: (length - 1) << 3 | paused << 2 | steer.
    std::vector<uint64_t> runs;
    // j stops at the first differing tick and becomes the next i; it starts at i + 1, so the loop
    // advances even for runs of one.
    for (size_t i = 0; i < ticks.size();) {
        size_t j = i + 1;
        while (j < ticks.size() && ticks[j] == ticks[i]) ++j;
        // The length is stored less one because no run is empty: 5 paused ticks with steer 2 give
        // (4 << 3) | 4 | 2 = 38.
        runs.push_back((static_cast<uint64_t>(j - i - 1) << 3) | (ticks[i].paused ? 4u : 0u) |
                       static_cast<uint64_t>(ticks[i].steer));
        i = j;
    }
    out.Var(ticks.size());
    out.Var(runs.size());
    for (const uint64_t run : runs) out.Var(run);
    std::vector<uint8_t> bytes = out.Take();
    // Counts the checksum before it is appended, because Decode compares this number with the size
    // of the whole block.
    const auto total = static_cast<uint32_t>(bytes.size() + kChecksumBytes);
    // Writes the lowest byte first: a total of 300 (0x12C) becomes 2C 01 00 00.
    for (int k = 0; k < 4; ++k) bytes[5 + static_cast<size_t>(k)] = static_cast<uint8_t>(total >> (8 * k));
    // Must follow the length patch, since the checksum covers the header too; computed earlier, it
    // would not match in Decode.
    const uint32_t crc = bytecode::Crc32(bytes.data(), bytes.size());
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(crc >> (8 * k)));
    return bytes;
}

std::string Replay::ToText() const {
    return bytecode::ToBase64(Encode());
}

ReplayDecoded Replay::Decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return Refuse(ReplayRefusal::NotAReplay, "empty");
    // A short input that matches so far is a truncated replay, while a wrong byte means no replay
    // at all: "UB" is the former, "UX" the latter.
    for (size_t i = 0; i < kMagic.size(); ++i) {
        if (i >= bytes.size()) return Refuse(ReplayRefusal::Truncated, "cut short before its header");
        if (bytes[i] != kMagic[i]) return Refuse(ReplayRefusal::NotAReplay, "not a replay");
    }
    if (bytes.size() < kHeaderBytes) return Refuse(ReplayRefusal::Truncated, "cut short in its header");
    // Tested before the length and checksum, so another format version is named as such and not
    // reported as damaged.
    if (bytes[4] != kVersion) {
        return Refuse(ReplayRefusal::UnsupportedVersion, "format version " + std::to_string(bytes[4]) +
                                                             ", this game reads version " + std::to_string(kVersion));
    }
    bytecode::Reader header(bytes, kHeaderBytes);
    uint8_t skip = 0;
    // Steps over the 4 magic bytes and the version byte to reach the length.
    for (int i = 0; i < 5; ++i) header.U8(skip);
    uint32_t total = 0;
    header.U32(total);
    // The smallest total accepted is 9 + 4 = 13, which also keeps the subtraction for body from
    // wrapping.
    if (total < kHeaderBytes + kChecksumBytes) return Refuse(ReplayRefusal::Malformed, "a length too small");
    // Comes before the checksum so that a cut-off block is reported as truncated, with its byte
    // counts, and not as damaged.
    if (bytes.size() < total) {
        return Refuse(ReplayRefusal::Truncated,
                      std::to_string(bytes.size()) + " of its " + std::to_string(total) + " bytes");
    }
    if (bytes.size() > total) return Refuse(ReplayRefusal::Malformed, "bytes after its end");
    const size_t body = total - kChecksumBytes;
    uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<uint32_t>(bytes[body + static_cast<size_t>(k)]) << (8 * k);
    if (bytecode::Crc32(bytes.data(), body) != stored) {
        return Refuse(ReplayRefusal::Damaged, "its checksum does not match");
    }
    // The reader ends where the checksum begins, so ReadBody can demand that nothing is left after
    // the ticks.
    bytecode::Reader in(bytes, body);
    for (size_t i = 0; i < kHeaderBytes; ++i) in.U8(skip);
    Replay r;
    std::string why;
    // A matching checksum proves only that the bytes are unchanged, so the values are still
    // checked; a partly filled r is dropped on failure.
    if (!ReadBody(in, r, why)) return Refuse(ReplayRefusal::Malformed, why);
    ReplayDecoded out;
    out.replay = std::move(r);
    return out;
}

ReplayDecoded Replay::FromText(std::string_view text) {
    const std::optional<std::vector<uint8_t>> bytes = bytecode::FromBase64(text);
    if (!bytes) return Refuse(ReplayRefusal::NotAReplay, "not the text of a replay");
    return Decode(*bytes);
}

std::string Replay::CheckCourse(const ReplayIdentity& expected) const {
    if (identity.course != expected.course || identity.level != expected.level) {
        return "a replay of " + identity.Describe() + ", not of " + expected.Describe();
    }
    // Course and level agree here. For a numbered or custom level, different content means the
    // level itself changed; for the others it means a different course.
    if (identity.content != expected.content) {
        return identity.course == ReplayCourse::Numbered || identity.course == ReplayCourse::Custom
                   ? "made on another version of " + expected.Describe()
                   : "a replay of " + identity.Describe() + ", not of " + expected.Describe();
    }
    // An empty text tells the caller that the replay fits the expected course.
    return {};
}

std::string_view RefusalName(ReplayRefusal refusal) {
    switch (refusal) {
        case ReplayRefusal::None:
            return "none";
        case ReplayRefusal::NotAReplay:
            return "not a replay";
        case ReplayRefusal::Truncated:
            return "truncated";
        case ReplayRefusal::Damaged:
            return "damaged";
        case ReplayRefusal::UnsupportedVersion:
            return "unsupported version";
        case ReplayRefusal::Malformed:
            return "malformed";
        case ReplayRefusal::WrongCourse:
            return "wrong course";
    }
    // Reached only by a value outside the listed refusals.
    return "unknown";
}

}  // namespace game
