#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

/// Where the body was during a kept run, sampled every few ticks of play: what the ghost of that run
/// draws. Positions are kept to the centimetre; the compact form is versioned and checksummed.
class GhostTrack {
public:
    /// Ticks of play between two samples.
    static constexpr int kStep = 3;
    /// World units per stored step of a position.
    static constexpr float kQuantum = 0.01f;
    /// The format version written and the only one read.
    static constexpr uint8_t kVersion = 1;

    /// The body at one sample.
    struct Sample {
        engine::Vector2 pos;
        bool shown = true;  ///< false while the body was gone (between a death and a revive, after the end)
        bool operator==(const Sample&) const = default;
    };

    /// Sample k is the body after k * kStep ticks of play.
    std::vector<Sample> samples;

    /// Adds the body as it is after `playedTicks` ticks of play, when that is a sample's tick.
    void Note(int playedTicks, engine::Vector2 pos, bool shown);
    /// Where the ghost is after `playedTicks` ticks of play (between two samples, on the line between them);
    /// none while the body was gone and past the end.
    [[nodiscard]] std::optional<engine::Vector2> At(float playedTicks) const;
    /// The ticks of play the track covers.
    [[nodiscard]] int Length() const { return samples.empty() ? 0 : static_cast<int>(samples.size() - 1) * kStep; }

    /// The compact form as base64 text.
    [[nodiscard]] std::string ToText() const;
    /// Reads the text form; none (with the reason) when it is not a whole, undamaged track of this version.
    [[nodiscard]] static std::optional<GhostTrack> FromText(std::string_view text, std::string* why = nullptr);

    bool operator==(const GhostTrack&) const = default;
};

}  // namespace game
