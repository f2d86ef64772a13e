#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/JsonTreeStore.h"
#include "server/LevelWrites.h"

namespace levelshare {

/// The daily climb's board of one date: each device's best distance of that date, counted only once its replay,
/// played on the real game on that date's course, climbs it (see game::solver::CheckDailyRun: a run counts up to
/// its first fall, since the revives after it are earned by advertisements nothing here can see).
///
/// Requests: a signed POST daily/<YYYY-MM-DD>/runs.json of {"replay": text, "distance": metres, "holder": name},
/// answered {"name":"runs","distance","rank","of"}; a GET daily/<YYYY-MM-DD>.json?limit=n (at most 100, 25 unless
/// given) answered {"date","count","entries":[{"holder","distance"}, ...]} best first, with "rank" as well when
/// &distance=N (or the path daily/<YYYY-MM-DD>/at/<N>.json) asks where a climb of N metres stands, so a player
/// finds their place without signing a read; equal climbs share a rank.
/// Only dates near the server's UTC date are written: players' local dates run from 12 hours behind to 14 ahead.
///
/// The nodes are the server's own: daily-boards/<YYYYMMDD> holds {"runs":[{"owner","holder","distance"}, ...]}
/// sorted best first (ties keep their arrival order), at most kMaxEntries of them, so every request is linear in
/// the board at worst; daily-runs/<YYYYMMDD>_<owner> keeps the replay of each entry.
class DailyBoard {
public:
    static constexpr const char* kNode = "daily";
    static constexpr const char* kBoardsNode = "daily-boards";
    static constexpr const char* kRunsNode = "daily-runs";
    /// Entries one board keeps; a run below the last of a full board does not enter it.
    static constexpr int kMaxEntries = 1000;
    /// Entries a read gives at most, and unless asked.
    static constexpr int kMaxLimit = 100;
    static constexpr int kDefaultLimit = 25;
    /// The highest climb taken: far more than half an hour of climbing reaches.
    static constexpr int kMaxDistance = 100'000;

    /// The date (YYYYMMDD) of a path daily/<YYYY-MM-DD>/runs, or nothing.
    [[nodiscard]] static std::optional<int> RunsDateOf(const engine::db::DbPath& path);
    /// A read of a board: its date (YYYYMMDD) and, for daily/<YYYY-MM-DD>/at/<metres> (the form a client that
    /// only reads paths asks with), the distance to rank.
    struct BoardRead {
        int date = 0;
        std::optional<int> at;
    };
    /// The read a path daily/<YYYY-MM-DD> or daily/<YYYY-MM-DD>/at/<metres> asks for, or nothing for a path
    /// outside daily; refuses (ApiRefusal) any other daily path.
    [[nodiscard]] static std::optional<BoardRead> BoardReadOf(const engine::db::DbPath& path);
    /// Refuses (ApiRefusal) a date on which no player's local day falls at now.
    static void CheckDateIsNear(int date, std::chrono::system_clock::time_point now);

    /// A run that played to its claim.
    struct CheckedRun {
        int date = 0;
        std::string owner;
        int distance = 0;
        std::string holder;
        std::string replay;
    };
    /// Reads a run's body and refuses (ApiRefusal) one that is malformed, or that could not enter board (the date's
    /// board as stored) for owner, before anything is played.
    [[nodiscard]] static CheckedRun ReadRun(int date, const std::string& owner, const engine::db::DbJson& body,
                                            const engine::db::DbJson& board);
    /// Plays run's replay on the real game (one of the shared replay slots held) and refuses (ApiRefusal) it, with
    /// the reason, when it does not climb the distance it claims.
    static void CheckRun(const CheckedRun& run);

    /// Writes planned on what read finds, inside the write's transaction.
    explicit DailyBoard(engine::db::JsonTreeStore::Reader read) : read_(std::move(read)) {}
    /// Keeps run as its device's best of the date when it still beats that device's entry and enters the board.
    [[nodiscard]] LevelWrites::Plan Keep(const CheckedRun& run);

    /// What a read asks: how many entries, and the rank of which distance.
    struct ReadAsk {
        int limit = kDefaultLimit;
        std::optional<int> distance;
    };
    /// The read's URL parameters (limit, distance); refuses (ApiRefusal) any other, or a value out of range.
    [[nodiscard]] static ReadAsk ReadAskOf(const std::vector<std::pair<std::string, std::string>>& parameters);
    /// The answer of a read of the board of date: the first limit entries, and the rank of distance when given.
    [[nodiscard]] static engine::db::DbJson Answer(int date, const engine::db::DbJson& board, int limit,
                                                   std::optional<int> distance);
    /// The path of the board of date.
    [[nodiscard]] static engine::db::DbPath BoardPath(int date);

private:
    engine::db::JsonTreeStore::Reader read_;
};

}  // namespace levelshare
