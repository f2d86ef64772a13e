/*
 * Counts the plays, clears and likes of shared levels, at most once per device for each occasion,
 * and keeps each level's fastest proven clear. Totals, per-device marks and records live under
 * nodes of their own, and KindOf and ReadPathOf translate the paths clients use under a level. A
 * record goes through two steps: CheckRecord plays the replay with no transaction open, then
 * KeepRecord compares the result with the store again inside one. Count and KeepRecord write
 * nothing themselves but return a plan for the caller's transaction.
 */
#include "server/LevelStats.h"

#include <chrono>

#include "game/data/CustomLevelDataItem.h"
#include "game/data/CustomLevelDataItem_Online.h"
#include "game/online/SharedLevelValidator.h"
#include "game/solver/ClearCheck.h"
#include "server/ReplaySlots.h"

namespace levelshare {

using engine::db::DbJson;
using engine::db::DbPath;

namespace {

// Child returns an optional that is dereferenced unchecked, so each key must be one that a path
// accepts.
DbPath At(std::initializer_list<std::string> keys) {
    DbPath path;
    for (const std::string& key : keys) path = *path.Child(key);
    return path;
}

// Exactly three keys, as in custom-levels/k1/plays. Callers rely on this to use the second and
// third key without checking the size.
bool UnderLevel(const DbPath& path) {
    const std::vector<std::string>& keys = path.Keys();
    return keys.size() == 3 && keys[0] == game::SharedLevelValidator::kSharedLevelsNode;
}

// The level's blocks as the game plays them; nothing for a row that is no level.
std::optional<game::CustomLevelDataItem> LevelOf(const DbJson& row) {
    if (!row.is_object()) return std::nullopt;
    try {
        game::CustomLevelDataItem_Online online;
        FromJson(row, online);
        // Only the blocks are carried over, so ContentHash cannot depend on the row's other
        // members, such as its name.
        game::CustomLevelDataItem level;
        level.listBlocks = std::move(online.listBlocks);
        return level;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A missing or non-integer member counts as 0, so a new row needs no setting up.
int64_t Number(const DbJson& stats, const char* name) {
    const auto it = stats.find(name);
    return it != stats.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// The ticks of a record made on blocks with this content hash; 0 when there is none (or it was made on blocks the
// level no longer has).
int RecordTicks(const DbJson& record, uint32_t content) {
    // Both sides are compared as int64. A 32-bit hash is never negative there, so the -1 used for
    // a missing content matches no level.
    if (!record.is_object() || record.value("content", int64_t{-1}) != int64_t{content}) return 0;
    const auto it = record.find("ticks");
    return it != record.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Being noreturn, it lets callers dereference the level right after their check.
[[noreturn]] void NoLevel(const std::string& key) {
    throw ApiRefusal{404, "there is no shared level '" + key.substr(0, 40) + "'"};
}

}  // namespace

std::optional<LevelStats::Kind> LevelStats::KindOf(const DbPath& path) {
    if (!UnderLevel(path)) return std::nullopt;
    const std::string& member = path.Keys()[2];
    if (member == "plays") return Kind::Play;
    if (member == "clears") return Kind::Clear;
    if (member == "likes") return Kind::Like;
    if (member == "record") return Kind::Record;
    return std::nullopt;
}

// custom-levels/k1/stats is read from the stats node under k1. The counters plays, clears and
// likes have no read path of their own; they are read together as stats.
std::optional<DbPath> LevelStats::ReadPathOf(const DbPath& path) {
    if (!UnderLevel(path)) return std::nullopt;
    const std::string& key = path.Keys()[1];
    if (path.Keys()[2] == "stats") return At({kStatsNode, key});
    if (path.Keys()[2] == "record") return At({kRecordsNode, key});
    return std::nullopt;
}

// The digits are laid side by side by multiplying: the fifth day of March adds 305 to the year
// times 10000. Later days are always larger numbers, and none is 0, which Count uses for "not
// yet".
int LevelStats::Today() {
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date(days);
    return static_cast<int>(date.year()) * 10000 + static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(date.day()));
}

// The cheap checks of the body and the claimed time come first, because the replay is the costly
// part.
LevelStats::CheckedRecord LevelStats::CheckRecord(const std::string& key, const DbJson& level, const DbJson& record,
                                                  const DbJson& body) {
    if (!body.is_object()) throw ApiRefusal{400, "a record is {\"replay\": text, \"ticks\": n, \"holder\": name}"};
    const auto replay = body.find("replay");
    const auto ticks = body.find("ticks");
    const auto holder = body.find("holder");
    if (replay == body.end() || !replay->is_string()) throw ApiRefusal{400, "a record carries its replay as text"};
    // The range is tested as int64 before the value is narrowed to int below, so a huge number
    // cannot wrap into a valid one.
    if (ticks == body.end() || !ticks->is_number_integer() || ticks->get<int64_t>() <= 0 ||
        ticks->get<int64_t>() > game::solver::ProofLimits{}.maxTicks) {
        throw ApiRefusal{400, "a record claims its time as a number of ticks"};
    }
    if (holder == body.end() || !holder->is_string()) throw ApiRefusal{400, "a record names its holder"};
    const std::optional<game::CustomLevelDataItem> played = LevelOf(level);
    if (!played) NoLevel(key);
    const int claimed = ticks->get<int>();
    // Equalling the record does not beat it: against 500 ticks a claim of 500 is refused and 499
    // goes on. A best of 0 means there is no record for these blocks, so any valid claim goes on.
    if (const int best = RecordTicks(record, played->ContentHash()); best > 0 && claimed >= best) {
        throw ApiRefusal{400, "the record is not beaten: it stands at " + std::to_string(best) + " ticks"};
    }
    game::solver::ClearCheck check;
    {
        // The slot is held for the replay alone; the braces give it back before the result is put
        // together.
        const ReplaySlots::Hold slot(ReplaySlots::Shared());
        check = game::solver::CheckClear(*played, replay->get_ref<const std::string&>(), claimed);
    }
    if (!check.Holds()) throw ApiRefusal{400, "the record is refused: " + check.reason};
    CheckedRecord checked;
    checked.key = key;
    // Kept so that KeepRecord can tell whether the level still has the blocks that were played.
    checked.content = played->ContentHash();
    checked.ticks = check.ticks;
    checked.holder = game::SharedLevelValidator::FitUploadText(holder->get<std::string>());
    checked.replay = replay->get<std::string>();
    return checked;
}

LevelStats::LevelStats(engine::db::JsonTreeStore::Reader read, int today) : read_(std::move(read)), today_(today) {}

// Say today is day 8. The first play finds played 0, counts and marks 8; a second that day does
// not. A clear then counts once and marks cleared 8, and the next counts only after a play on a
// later day has moved played on. A like counts once for good.
LevelWrites::Plan LevelStats::Count(Kind kind, const std::string& key, const std::string& owner) {
    if (!LevelOf(read_(At({std::string(game::SharedLevelValidator::kSharedLevelsNode), key})))) NoLevel(key);
    const DbPath markPath = At({kMarksNode, key + "_" + owner});
    const DbPath statsPath = At({kStatsNode, key});
    DbJson mark = read_(markPath);
    if (!mark.is_object()) mark = DbJson::object();
    DbJson stats = read_(statsPath);
    if (!stats.is_object()) stats = DbJson::object();
    const int played = static_cast<int>(Number(mark, "played"));
    bool counted = false;
    const char* counter = "plays";
    if (kind == Kind::Play) {
        counted = played != today_;
        if (counted) mark["played"] = today_;
    } else if (kind == Kind::Clear) {
        counter = "clears";
        if (played == 0) throw ApiRefusal{400, "a clear follows a play of the level"};
        counted = Number(mark, "cleared") != played;
        if (counted) mark["cleared"] = played;
    } else {
        counter = "likes";
        if (Number(mark, "cleared") == 0) throw ApiRefusal{400, "a level is liked after clearing it"};
        counted = !mark.contains("liked");
        if (counted) mark["liked"] = true;
    }
    LevelWrites::Plan plan;
    // Mark and total go into one plan, so they commit together. A repeat leaves the plan without
    // values but is still answered, with counted false and the present totals.
    if (counted) {
        stats[counter] = Number(stats, counter) + 1;
        plan.values.push_back({markPath, mark});
        plan.values.push_back({statsPath, stats});
    }
    // "name" as a POST's answer names the child it made, so the game's own REST client takes the answer.
    plan.answer = {{"name", counter},
                   {"counted", counted},
                   {"plays", Number(stats, "plays")},
                   {"clears", Number(stats, "clears")},
                   {"likes", Number(stats, "likes")}};
    return plan;
}

LevelWrites::Plan LevelStats::KeepRecord(const CheckedRecord& record) {
    const std::optional<game::CustomLevelDataItem> level =
        LevelOf(read_(At({std::string(game::SharedLevelValidator::kSharedLevelsNode), record.key})));
    if (!level) NoLevel(record.key);
    // The blocks may have been replaced during the replay, and a time made on the old ones says
    // nothing about the new.
    if (level->ContentHash() != record.content) throw ApiRefusal{409, "the level changed while its record was played"};
    const DbPath recordPath = At({kRecordsNode, record.key});
    // Compared again because another device's record may have been stored during the replay.
    if (const int best = RecordTicks(read_(recordPath), record.content); best > 0 && record.ticks >= best) {
        throw ApiRefusal{400, "the record is not beaten: it stands at " + std::to_string(best) + " ticks"};
    }
    const DbPath statsPath = At({kStatsNode, record.key});
    // The stats row is written back whole, so it is read first to carry its counts along.
    DbJson stats = read_(statsPath);
    if (!stats.is_object()) stats = DbJson::object();
    stats["record"] = {{"ticks", record.ticks}, {"holder", record.holder}};
    LevelWrites::Plan plan;
    // The replay goes only into the record's own row; stats repeats just the ticks and the holder,
    // so reading the counts does not bring the replay with it.
    plan.values.push_back({recordPath, DbJson{{"ticks", record.ticks},
                                              {"holder", record.holder},
                                              {"content", record.content},
                                              {"replay", record.replay}}});
    plan.values.push_back({statsPath, stats});
    plan.answer = stats["record"];
    plan.answer["name"] = "record";
    return plan;
}

}  // namespace levelshare
