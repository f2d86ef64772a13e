#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/gameplay/GhostTrack.h"
#include "game/gameplay/Replay.h"

namespace game {

/// The runs the store keeps, each under a key of its own: the best winning replay of every numbered
/// level (most stars, then fewest ticks), the best endless run (greatest distance, then fewest ticks)
/// and the day's best daily climb, each with the ghost track of its body. A stored replay that is
/// damaged, of another version of the format, or of another course is ignored with a log line and
/// never played.
class ReplayBook {
public:
    /// "KEY_REPLAY_LEVEL_<n>", "KEY_REPLAY_ENDLESS" or "KEY_REPLAY_DAILY".
    [[nodiscard]] static std::string ReplayKey(const ReplayIdentity& course);
    /// "KEY_GHOST_LEVEL_<n>", "KEY_GHOST_ENDLESS" or "KEY_GHOST_DAILY".
    [[nodiscard]] static std::string GhostKey(const ReplayIdentity& course);
    /// The replay key a name gives: "level-<n>", "endless" or "daily"; none for any other name.
    [[nodiscard]] static std::optional<std::string> KeyNamed(std::string_view name);

    /// The kept replay of the course, when one is stored, whole, and made on it.
    [[nodiscard]] static std::optional<Replay> Best(const ReplayIdentity& course);
    /// The ghost track of the kept replay of the course, when both are whole.
    [[nodiscard]] static std::optional<GhostTrack> BestTrack(const ReplayIdentity& course);
    /// Keeps a finished run of a course when it beats the kept one (a level's only when won);
    /// true when it was kept.
    static bool Offer(const Replay& run, const GhostTrack& track);
    /// Whether run a is better than run b on their course.
    [[nodiscard]] static bool Beats(const Replay& a, const Replay& b);
};

}  // namespace game
