/*
 * Records a body's path as evenly spaced samples, reads it back at any tick, and turns it into
 * checked text and back. Note fills the samples in order and At blends between them. ToText writes
 * a header, the differences between successive rounded positions and a closing checksum; FromText
 * checks these in turn and hands out a track only when all of them hold.
 */
#include "game/gameplay/GhostTrack.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/data/ByteCoding.h"
#include "game/gameplay/Replay.h"

namespace game {

namespace {

constexpr std::array<uint8_t, 4> kMagic{'U', 'B', 'G', 'T'};
constexpr size_t kHeaderBytes = 9;  // magic, version, total length
// Positions far beyond any climb (a million metres) are cut there, so a quantum always fits.
constexpr float kFar = 1.0e6f;

// Rounds to the nearest quantum, so 1.234 becomes 123. NaN and infinities become 0, because
// rounding them to an integer has no defined result.
int64_t Quantize(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::lround(std::clamp(v, -kFar, kFar) / GhostTrack::kQuantum));
}

// Gives callers one return expression for a failure; the reason is dropped when why is null.
std::optional<GhostTrack> Refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

}  // namespace

void GhostTrack::Note(int playedTicks, engine::Vector2 pos, bool shown) {
    if (playedTicks < 0 || playedTicks % kStep != 0) return;
    const auto index = static_cast<size_t>(playedTicks / kStep);
    // A repeated tick is ignored. A skipped one blocks those after it: with ticks 0 and 6 but not
    // 3, index 2 meets a size of 1 and nothing is added.
    if (index != samples.size()) return;  // one sample per step, in order
    // Stored already rounded, by the same multiplication FromText uses, so playback before and
    // after saving follows the same steps.
    const engine::Vector2 kept{static_cast<float>(Quantize(pos.x)) * kQuantum,
                               static_cast<float>(Quantize(pos.y)) * kQuantum};
    samples.push_back({kept, shown});
}

std::optional<engine::Vector2> GhostTrack::At(float playedTicks) const {
    // The negated comparison also turns away NaN, which would otherwise reach the cast to an
    // index.
    if (samples.empty() || !(playedTicks >= 0.0f) || playedTicks > static_cast<float>(Length())) return std::nullopt;
    const float at = playedTicks / static_cast<float>(kStep);
    const auto index = static_cast<size_t>(at);
    if (index >= samples.size()) return std::nullopt;
    const Sample& a = samples[index];
    if (!a.shown) return std::nullopt;
    // No blending towards a hidden or absent sample: the ghost holds its last shown place until
    // the next sample's tick. Otherwise tick 4 gives 1.33, a third of the way from sample 1 to
    // sample 2.
    if (index + 1 >= samples.size() || !samples[index + 1].shown) return a.pos;
    const Sample& b = samples[index + 1];
    const float t = at - static_cast<float>(index);
    return engine::Vector2{engine::Lerp(a.pos.x, b.pos.x, t), engine::Lerp(a.pos.y, b.pos.y, t)};
}

std::string GhostTrack::ToText() const {
    bytecode::Writer out;
    for (const uint8_t m : kMagic) out.U8(m);
    out.U8(kVersion);
    out.U32(0);  // the length, filled in below
    out.Var(samples.size());
    int64_t x = 0, y = 0;
    for (const Sample& s : samples) {
        const int64_t qx = Quantize(s.pos.x), qy = Quantize(s.pos.y);
        // The step across, zigzagged, with the shown flag in its lowest bit; then the step up.
        const int64_t dx = qx - x;
        // Zigzag keeps small steps small whatever their sign: dx = -3 becomes 5, and with the
        // shown flag the value written is 11.
        out.Var((((static_cast<uint64_t>(dx) << 1) ^ static_cast<uint64_t>(dx >> 63)) << 1) | (s.shown ? 1u : 0u));
        out.SVar(qy - y);
        x = qx;
        y = qy;
    }
    std::vector<uint8_t> bytes = out.Take();
    // The extra 4 counts the checksum appended below. The length goes in at bytes 5 to 8, low byte
    // first, before the checksum is taken, so the checksum covers it too.
    const auto total = static_cast<uint32_t>(bytes.size() + 4);
    for (int k = 0; k < 4; ++k) bytes[5 + static_cast<size_t>(k)] = static_cast<uint8_t>(total >> (8 * k));
    const uint32_t crc = bytecode::Crc32(bytes.data(), bytes.size());
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(crc >> (8 * k)));
    return bytecode::ToBase64(bytes);
}

std::optional<GhostTrack> GhostTrack::FromText(std::string_view text, std::string* why) {
    const std::optional<std::vector<uint8_t>> decoded = bytecode::FromBase64(text);
    if (!decoded) return Refuse(why, "not the text of a ghost track");
    const std::vector<uint8_t>& bytes = *decoded;
    if (bytes.size() < kHeaderBytes + 4) return Refuse(why, "cut short");
    for (size_t i = 0; i < kMagic.size(); ++i) {
        if (bytes[i] != kMagic[i]) return Refuse(why, "not a ghost track");
    }
    if (bytes[4] != kVersion) return Refuse(why, "format version " + std::to_string(bytes[4]));
    uint32_t total = 0;
    for (int k = 0; k < 4; ++k) total |= static_cast<uint32_t>(bytes[5 + static_cast<size_t>(k)]) << (8 * k);
    if (total != bytes.size()) return Refuse(why, "cut short or run on");
    const size_t body = bytes.size() - 4;
    uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<uint32_t>(bytes[body + static_cast<size_t>(k)]) << (8 * k);
    if (bytecode::Crc32(bytes.data(), body) != stored) return Refuse(why, "its checksum does not match");
    // The reader ends at body, which keeps the checksum bytes from being read as samples.
    bytecode::Reader in(bytes, body);
    uint8_t skip = 0;
    for (size_t i = 0; i < kHeaderBytes; ++i) in.U8(skip);
    uint64_t count = 0;
    in.Var(count);
    // Each sample takes at least one byte, so a count above the bytes left cannot be genuine.
    // Checking here also bounds the reserve below.
    if (in.Failed() || count > static_cast<uint64_t>(Replay::kMaxTicks / kStep) + 1 || count > in.Left()) {
        return Refuse(why, "a sample count out of range");
    }
    GhostTrack track;
    track.samples.reserve(static_cast<size_t>(count));
    int64_t x = 0, y = 0;
    // One quantum of slack beyond the clamp in Quantize. A step may span the whole range from one
    // end to the other, hence twice this limit for dx and dy.
    const auto far = static_cast<int64_t>(kFar / kQuantum) + 1;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t across = 0;
        int64_t dy = 0;
        if (!in.Var(across) || !in.SVar(dy)) return Refuse(why, "the samples are cut short");
        const uint64_t zz = across >> 1;
        // Undoes the zigzag: 11 gives zz = 5, whose half is 2 and whose low bit makes the mask all
        // ones, so the result is -3.
        const auto dx = static_cast<int64_t>((zz >> 1) ^ (~(zz & 1) + 1));
        // Tested before adding, so the running sums cannot overflow.
        if (dx < -2 * far || dx > 2 * far || dy < -2 * far || dy > 2 * far) return Refuse(why, "a step out of range");
        x += dx;
        y += dy;
        if (x < -far || x > far || y < -far || y > far) return Refuse(why, "a position out of range");
        track.samples.push_back(
            {{static_cast<float>(x) * kQuantum, static_cast<float>(y) * kQuantum}, (across & 1) != 0});
    }
    // Leftover bytes mean the count and the contents disagree, even though the checksum matched.
    if (in.Left() != 0) return Refuse(why, "bytes after the samples");
    return track;
}

}  // namespace game
