#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/JsonTreeStore.h"
#include "server/LevelWrites.h"

namespace levelshare {

/// The counts and the record of each shared level, written only through their own signed requests under the level
/// (POST custom-levels/<key>/plays.json, clears.json, likes.json and record.json) and read as
/// custom-levels/<key>/stats.json and record.json. Counts cannot be inflated by one device: a marker per level and
/// device keeps when it last counted. A play counts once per device per day; a clear once per counted play (so
/// clears never exceed plays); a like once per device that has cleared the level. A record is a replay of a clear,
/// played on the real game before it is kept (see CheckRecord); it must beat the level's current record.
///
/// The nodes are the server's own (the level rows stay the uploaded form): level-stats/<key> holds
/// {"plays","clears","likes","record":{"ticks","holder"}}, level-records/<key> {"ticks","holder","content","replay"}
/// (content: the hash of the blocks it won; a record of blocks the level no longer has counts as none), and
/// level-marks/<key>_<owner> {"played": day, "cleared": day, "liked": true}, days as YYYYMMDD.
class LevelStats {
public:
    static constexpr const char* kStatsNode = "level-stats";
    static constexpr const char* kRecordsNode = "level-records";
    static constexpr const char* kMarksNode = "level-marks";

    /// What a write under a level counts.
    enum class Kind { Play, Clear, Like, Record };

    /// The kind that a path names (custom-levels/<key>/plays, clears, likes or record), or nothing.
    [[nodiscard]] static std::optional<Kind> KindOf(const engine::db::DbPath& path);
    /// The node a read of custom-levels/<key>/stats or /record is served from, or nothing for other paths.
    [[nodiscard]] static std::optional<engine::db::DbPath> ReadPathOf(const engine::db::DbPath& path);
    /// Today in UTC as YYYYMMDD.
    [[nodiscard]] static int Today();

    /// A record that played to its claim: ticks as the server's replay measured them.
    struct CheckedRecord {
        std::string key;
        uint32_t content = 0;  ///< the block content hash it was played on
        int ticks = 0;
        std::string holder;
        std::string replay;
    };
    /// Checks a record's body {"replay": text, "ticks": claimed ticks, "holder": name} and plays its replay on
    /// the level as stored (level: its row, null when there is none) and on the current record (null: none), so
    /// a replay that does not win the level's blocks within the time it claims, or that would not beat the
    /// record, is refused (ApiRefusal) with the reason. Runs outside any store lease: a replay takes a while.
    [[nodiscard]] static CheckedRecord CheckRecord(const std::string& key, const engine::db::DbJson& level,
                                                   const engine::db::DbJson& record, const engine::db::DbJson& body);

    /// Writes planned on what read finds, inside the write's transaction, on day today (YYYYMMDD).
    LevelStats(engine::db::JsonTreeStore::Reader read, int today);

    /// A play, clear or like of level key by owner; the answer holds the level's stats and whether it counted (and,
    /// as the answer of a POST, a "name": the counter's).
    [[nodiscard]] LevelWrites::Plan Count(Kind kind, const std::string& key, const std::string& owner);
    /// Keeps record when it still beats the level's record and the level's blocks are still those it won.
    [[nodiscard]] LevelWrites::Plan KeepRecord(const CheckedRecord& record);

private:
    engine::db::JsonTreeStore::Reader read_;
    int today_;
};

}  // namespace levelshare
