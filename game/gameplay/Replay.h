#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/SteerState.h"

namespace game {

/// Which course a replay was made on.
enum class ReplayCourse : uint8_t {
    Numbered = 1,  ///< a numbered level
    Endless = 2,   ///< the endless climb
    Daily = 3,     ///< the daily climb of one date
    Custom = 4,    ///< a custom level (content: the CRC-32 of its blocks)
};

/// The course a replay belongs to.
struct ReplayIdentity {
    ReplayCourse course = ReplayCourse::Numbered;
    int level = 0;         ///< numbered: the level number, from 1; 0 otherwise
    uint32_t content = 0;  ///< numbered: the CRC-32 of the level's blocks; daily: the date as YYYYMMDD; endless: 0

    [[nodiscard]] static ReplayIdentity Numbered(int level, uint32_t contentHash) {
        return {ReplayCourse::Numbered, level, contentHash};
    }
    [[nodiscard]] static ReplayIdentity Custom(uint32_t contentHash) { return {ReplayCourse::Custom, 0, contentHash}; }
    [[nodiscard]] static ReplayIdentity Endless() { return {ReplayCourse::Endless, 0, 0}; }
    [[nodiscard]] static ReplayIdentity Daily(int yyyymmdd) {
        return {ReplayCourse::Daily, 0, static_cast<uint32_t>(yyyymmdd)};
    }
    /// "level 3", "endless", "daily 2024-05-01" or "custom level".
    [[nodiscard]] std::string Describe() const;
    bool operator==(const ReplayIdentity&) const = default;
};

/// How a run ended.
struct ReplayOutcome {
    bool won = false;  ///< the win rope was reached
    int stars = 0;     ///< stars taken
    int distance = 0;  ///< metres: the score of an endless run, the height climbed above its start on a level
    int ticks = 0;     ///< ticks of play (game time running), from the first to the one that ended the run
    bool operator==(const ReplayOutcome&) const = default;
};

/// One tick of a run: what the two steering buttons held, and whether game time stood still (paused,
/// or a full-screen advertisement shown).
struct ReplayTick {
    SteerState steer = SteerState::None;
    bool paused = false;
    bool operator==(const ReplayTick&) const = default;
};

/// A revive of an endless run: it came after tick `afterTick` (counted from 1), with the shared
/// random generator standing at `random`.
struct ReplayRevive {
    int afterTick = 0;
    std::array<uint32_t, 4> random{};
    bool operator==(const ReplayRevive&) const = default;
};

/// Why a replay was not taken.
enum class ReplayRefusal {
    None,                ///< taken
    NotAReplay,          ///< not the text or bytes of a replay at all
    Truncated,           ///< shorter than its header says
    Damaged,             ///< its checksum does not match
    UnsupportedVersion,  ///< made by another version of the format
    Malformed,           ///< the checksum matches but the fields make no sense
    WrongCourse,         ///< a replay of another level, course or version of the level
};

struct ReplayDecoded;

/// A whole run told by its course, its start and what the steering buttons held in each tick: the
/// game is deterministic, so playing the ticks from the same start gives the same run. The compact
/// form is versioned and checksummed (see docs/architecture.md, "Replays"); a run of a few minutes
/// takes a few hundred bytes.
class Replay {
public:
    using Random = std::array<uint32_t, 4>;  ///< the state of the shared random generator

    /// The format version written and the only one read.
    static constexpr uint8_t kVersion = 1;
    /// The longest run taken: six hours of ticks.
    static constexpr int kMaxTicks = 6 * 3600 * 60;
    /// Most revives in one run.
    static constexpr int kMaxRevives = 16;
    /// The screens a replay is played on, pixels a side (as the command line's --screen takes).
    static constexpr int kMinScreen = 64;
    static constexpr int kMaxScreen = 8192;
    /// The tallest screen a run is checked on, height over width (5:2): a taller view than any phone's would see
    /// more of the course above than a player ever does. Wide windows show no view wider than the game's widest.
    static constexpr int kTallestScreenHeight = 5;
    static constexpr int kTallestScreenWidth = 2;

    ReplayIdentity identity;
    Random random{};                           ///< the shared random generator as the run began
    int screenWidth = 540;                     ///< the screen the run was played on, pixels: the endless course is made
    int screenHeight = 960;                    ///< as the view climbs, so a replay is played on the same shape
    SteerState startSteer = SteerState::None;  ///< the buttons as held just before the first tick
    int startDir = 0;                          ///< the body's sideways direction at the start: -1, 0 or +1
    std::vector<ReplayTick> ticks;
    std::vector<ReplayRevive> revives;
    ReplayOutcome outcome;  ///< how the run ended when it was recorded

    /// A run that holds `steering[i]` in tick i + 1, every tick played, from a generator seeded with `seed`
    /// (as engine::Random::Seed does): the form a search over steering hands back.
    [[nodiscard]] static Replay FromSteering(ReplayIdentity identity, uint64_t seed,
                                             const std::vector<SteerState>& steering);
    /// The generator state engine::Random starts from with this seed.
    [[nodiscard]] static Random StateOfSeed(uint64_t seed);

    /// Ticks in which game time ran.
    [[nodiscard]] int PlayedTicks() const;
    /// Whether the run was played on a screen taller than kTallestScreenHeight:kTallestScreenWidth.
    [[nodiscard]] bool ScreenTallerThanAPhone() const {
        return static_cast<int64_t>(screenHeight) * kTallestScreenWidth >
               static_cast<int64_t>(screenWidth) * kTallestScreenHeight;
    }
    /// The steering of tick `tick` (from 1); none past the end.
    [[nodiscard]] SteerState SteerAt(int tick) const;

    /// The compact form.
    [[nodiscard]] std::vector<uint8_t> Encode() const;
    /// The compact form as base64 text, for the settings store and files.
    [[nodiscard]] std::string ToText() const;
    /// Reads the compact form; refuses anything damaged, cut short, of another version or malformed.
    [[nodiscard]] static ReplayDecoded Decode(const std::vector<uint8_t>& bytes);
    /// Reads the text form (surrounding whitespace is ignored).
    [[nodiscard]] static ReplayDecoded FromText(std::string_view text);
    /// Why this replay cannot be played on `expected`; empty when it can.
    [[nodiscard]] std::string CheckCourse(const ReplayIdentity& expected) const;

    bool operator==(const Replay&) const = default;
};

/// A decoded replay, or why there is none.
struct ReplayDecoded {
    std::optional<Replay> replay;  ///< set exactly when refusal is None
    ReplayRefusal refusal = ReplayRefusal::None;
    std::string reason;  ///< what was wrong, for a log line
};

/// The name of a refusal, for log lines and the command line.
[[nodiscard]] std::string_view RefusalName(ReplayRefusal refusal);

}  // namespace game
