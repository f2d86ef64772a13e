/*
 * Keeps a ranking of climbs for each date, with one entry per device. A run goes through ReadRun,
 * which checks the body's form and whether it could enter, then CheckRun, which checks its replay,
 * then Keep, which looks at the board again and returns the writes to make as a plan. Reads go
 * from BoardReadOf and ReadAskOf to Answer. All of it rests on the stored list being ordered by
 * distance, furthest first, since places and ranks are found by binary search. Refusals are thrown
 * as ApiRefusal.
 */
#include "server/DailyBoard.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/log/Log.h"
#include "game/data/DailyClimbData.h"
#include "game/online/SharedLevelValidator.h"
#include "game/solver/DailyRunCheck.h"
#include "server/ReplaySlots.h"

namespace levelshare {

using engine::db::DbJson;
using engine::db::DbPath;

namespace {

// A board's entry without its replay, which Keep stores under a node of its own. The owner tells
// devices apart; the holder is the name shown.
struct Entry {
    std::string owner;
    std::string holder;
    int distance = 0;
};

// The results of Child are dereferenced untested, so node and key must both be keys that DbPath
// accepts.
DbPath At(const std::string& node, const std::string& key) {
    return *DbPath().Child(node)->Child(key);
}

// The board's entries as stored, best first; an entry that cannot be read is left out.
std::vector<Entry> EntriesOf(const DbJson& board) {
    std::vector<Entry> entries;
    // Anything but an object with a runs array, null included, counts as an empty board.
    if (!board.is_object()) return entries;
    const auto runs = board.find("runs");
    if (runs == board.end() || !runs->is_array()) return entries;
    entries.reserve(runs->size());
    for (const DbJson& run : *runs) {
        if (!run.is_object()) continue;
        const auto owner = run.find("owner");
        const auto holder = run.find("holder");
        const auto distance = run.find("distance");
        if (owner == run.end() || !owner->is_string() || holder == run.end() || !holder->is_string() ||
            distance == run.end() || !distance->is_number_integer()) {
            // Keep writes the board back from this list, so an entry skipped here is gone from the
            // store after the next run that enters.
            continue;
        }
        entries.push_back({owner->get<std::string>(), holder->get<std::string>(), distance->get<int>()});
    }
    return entries;
}

// Where a distance would stand: after every entry that climbed at least as far (ties keep their arrival order).
std::size_t PlaceOf(const std::vector<Entry>& entries, int distance) {
    // With 900, 700, 700 and 400 on the board, 700 goes to index 3, behind both its equals. The
    // list must be ordered furthest first.
    return static_cast<std::size_t>(std::upper_bound(entries.begin(), entries.end(), distance,
                                                     [](int d, const Entry& entry) { return d > entry.distance; }) -
                                    entries.begin());
}

// A climb's rank: one more than the entries that climbed further, so equal climbs share a rank.
int64_t RankOf(const std::vector<Entry>& entries, int distance) {
    // With 900, 700, 700 and 400, the first entry not above 700 is at index 1, so the rank is 2;
    // 300 gets rank 5. The distance need not be on the board.
    const auto first = std::lower_bound(entries.begin(), entries.end(), distance,
                                        [](const Entry& entry, int d) { return entry.distance > d; });
    return static_cast<int64_t>(first - entries.begin()) + 1;
}

const Entry* EntryOf(const std::vector<Entry>& entries, const std::string& owner) {
    for (const Entry& entry : entries) {
        if (entry.owner == owner) return &entry;
    }
    return nullptr;
}

// Refuses what could not enter the board: a run no better than the device's entry, or below the last of a full board.
void CheckEnters(const std::vector<Entry>& entries, const std::string& owner, int distance) {
    // An equal distance is refused too. A device that improves its own entry skips the test for a
    // full board below, because it replaces an entry and the list does not grow.
    if (const Entry* mine = EntryOf(entries, owner); mine && mine->distance >= distance) {
        throw ApiRefusal{400, "this device has climbed " + std::to_string(mine->distance) + " m on this date already"};
    }
    // A newcomer must beat the last place: if that is 400 m, 400 is refused and 401 enters.
    if (entries.size() >= static_cast<std::size_t>(DailyBoard::kMaxEntries) && !EntryOf(entries, owner) &&
        entries.back().distance >= distance) {
        throw ApiRefusal{400, "the board is full: " + std::to_string(distance) + " m does not reach its last place (" +
                                  std::to_string(entries.back().distance) + " m)"};
    }
}

// Splits a date written as the number YYYYMMDD: 20270104 gives 2027, then 202701 % 100 = 1, then
// 4. It does not check that the day exists.
std::chrono::sys_days DayOf(int date) {
    return std::chrono::sys_days(std::chrono::year_month_day(
        std::chrono::year(date / 10000), std::chrono::month(static_cast<unsigned>(date / 100 % 100)),
        std::chrono::day(static_cast<unsigned>(date % 100))));
}

std::optional<int> DateKey(const std::string& key) {
    const int date = game::DateNumber(key);
    // DateNumber reads a few more spellings; only the one the game writes names a board.
    if (date == 0 || game::DateText(date) != key) return std::nullopt;
    return date;
}

}  // namespace

// Gives nothing for any other path instead of throwing, so the caller can go on to try it as
// something else.
std::optional<int> DailyBoard::RunsDateOf(const DbPath& path) {
    const std::vector<std::string>& keys = path.Keys();
    if (keys.size() != 3 || keys[0] != kNode || keys[2] != "runs") return std::nullopt;
    return DateKey(keys[1]);
}

// Only a path outside the daily node gives nothing. Inside it, a path in neither of the two forms
// is refused, and so is the node itself, which names no date.
std::optional<DailyBoard::BoardRead> DailyBoard::BoardReadOf(const DbPath& path) {
    const std::vector<std::string>& keys = path.Keys();
    if (keys.empty() || keys[0] != kNode) return std::nullopt;
    const std::optional<int> date = keys.size() >= 2 ? DateKey(keys[1]) : std::nullopt;
    int at = 0;
    const bool ranked =
        keys.size() == 4 && keys[2] == "at" &&
        std::from_chars(keys[3].data(), keys[3].data() + keys[3].size(), at).ptr == keys[3].data() + keys[3].size();
    if (!date || (keys.size() != 2 && !ranked)) {
        throw ApiRefusal{400,
                         "a daily board is read as daily/<YYYY-MM-DD>.json or daily/<YYYY-MM-DD>/at/<metres>.json"};
    }
    BoardRead read{*date, std::nullopt};
    if (ranked) read.at = at;
    return read;
}

void DailyBoard::CheckDateIsNear(int date, std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // The local day of date begins 14 hours before its UTC midnight at the earliest and ends 12 hours after its
    // end at the latest; an hour more lets a climb begun just before midnight there come in.
    const sys_days day = DayOf(date);
    // For 2027-01-04 this runs from 10:00 UTC on the 3rd to 13:00 UTC on the 5th, both included.
    // The windows overlap: at noon UTC three dates are open.
    if (now < day - hours(14) || now > day + days(1) + hours(13)) {
        throw ApiRefusal{400, "the daily climb of " + game::DateText(date) + " is not being played now"};
    }
}

// Checks the claim against the board it is given, without looking into the replay. The result is
// not yet proven: CheckRun must pass before Keep.
DailyBoard::CheckedRun DailyBoard::ReadRun(int date, const std::string& owner, const DbJson& body,
                                           const DbJson& board) {
    if (!body.is_object()) {
        throw ApiRefusal{400, "a daily run is {\"replay\": text, \"distance\": metres, \"holder\": name}"};
    }
    const auto replay = body.find("replay");
    const auto distance = body.find("distance");
    const auto holder = body.find("holder");
    if (replay == body.end() || !replay->is_string()) throw ApiRefusal{400, "a daily run carries its replay as text"};
    // The range is tested on 64 bits, before the distance is read as an int below: cut to 32 bits,
    // 4294967396 would pass as 100.
    if (distance == body.end() || !distance->is_number_integer() || distance->get<int64_t>() <= 0 ||
        distance->get<int64_t>() > kMaxDistance) {
        throw ApiRefusal{
            400, "a daily run claims its distance as a number of metres, from 1 to " + std::to_string(kMaxDistance)};
    }
    if (holder == body.end() || !holder->is_string()) throw ApiRefusal{400, "a daily run names its holder"};
    CheckedRun run;
    run.date = date;
    run.owner = owner;
    run.distance = distance->get<int>();
    run.holder = game::SharedLevelValidator::FitUploadText(holder->get<std::string>());
    // Tested after the fitting, so a name of which nothing is left is refused like one sent empty.
    if (run.holder.empty()) throw ApiRefusal{400, "a daily run names its holder"};
    // Refuses a hopeless run before its replay is played. Keep repeats the check, as the board may
    // change in the meantime.
    CheckEnters(EntriesOf(board), owner, run.distance);
    run.replay = replay->get<std::string>();
    return run;
}

void DailyBoard::CheckRun(const CheckedRun& run) {
    game::solver::DailyRunCheck check;
    {
        // The block gives the slot back as soon as the check is done, before the logging and the
        // throw.
        const ReplaySlots::Hold slot(ReplaySlots::Shared());
        check = game::solver::CheckDailyRun(run.date, run.replay, run.distance);
    }
    if (!check.Holds()) {
        engine::log::Info("server", "daily run of ", game::DateText(run.date), " refused: ", check.reason);
        throw ApiRefusal{400, "the daily run is refused: " + check.reason};
    }
}

// Reads the board afresh rather than using the one ReadRun saw. The plan replaces the whole list,
// so no other write to this board may come between this read and the carrying out of the plan, or
// that write would be lost.
LevelWrites::Plan DailyBoard::Keep(const CheckedRun& run) {
    const DbPath boardPath = BoardPath(run.date);
    std::vector<Entry> entries = EntriesOf(read_(boardPath));
    CheckEnters(entries, run.owner, run.distance);
    // The device's old entry goes first, so that it keeps one entry and does not count in the new
    // place. Its old replay is overwritten below, under the same key.
    std::erase_if(entries, [&](const Entry& entry) { return entry.owner == run.owner; });
    const std::size_t place = PlaceOf(entries, run.distance);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(place), {run.owner, run.holder, run.distance});
    LevelWrites::Plan plan;
    const std::string day = std::to_string(run.date);
    if (entries.size() > static_cast<std::size_t>(kMaxEntries)) {
        // The last place goes, and its replay with it; CheckEnters made sure it is not this run.
        plan.values.push_back({At(kRunsNode, day + "_" + entries.back().owner), DbJson()});
        entries.pop_back();
    }
    // The order of the array is the ranking, and the next read relies on it.
    DbJson runs = DbJson::array();
    for (const Entry& entry : entries) {
        runs.push_back({{"owner", entry.owner}, {"holder", entry.holder}, {"distance", entry.distance}});
    }
    plan.values.push_back({boardPath, DbJson{{"runs", std::move(runs)}}});
    plan.values.push_back({At(kRunsNode, day + "_" + run.owner),
                           DbJson{{"distance", run.distance}, {"holder", run.holder}, {"replay", run.replay}}});
    // "name" as a POST's answer names the child it made, so the game's own REST client takes the answer.
    plan.answer = {{"name", "runs"},
                   {"distance", run.distance},
                   {"rank", RankOf(entries, run.distance)},
                   {"of", static_cast<int64_t>(entries.size())}};
    // Place and rank differ on ties: a run of 700 added to 900, 700 and 400 is stored third but
    // answered with rank 2 of 4.
    return plan;
}

DailyBoard::ReadAsk DailyBoard::ReadAskOf(const std::vector<std::pair<std::string, std::string>>& parameters) {
    ReadAsk ask;
    bool limitSeen = false;
    for (const auto& [name, value] : parameters) {
        const bool limit = name == "limit";
        // Unknown and repeated parameters are refused. A repeated distance shows in the optional
        // already being set; limit needs a flag of its own.
        if ((!limit && name != "distance") || (limit ? limitSeen : ask.distance.has_value())) {
            throw ApiRefusal{400, "a daily board is read with ?limit=n (at most " + std::to_string(kMaxLimit) +
                                      ") and &distance=metres"};
        }
        int number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole value must be used up: "", "5x" and "+5" are refused, and so is a number too
        // large for an int.
        if (ec != std::errc() || end != value.data() + value.size()) {
            throw ApiRefusal{400, name + " must be a whole number"};
        }
        if (limit) {
            if (number < 1 || number > kMaxLimit) {
                throw ApiRefusal{400, "limit is from 1 to " + std::to_string(kMaxLimit)};
            }
            ask.limit = number;
            limitSeen = true;
        } else {
            // Needs no range, as it is only compared: a negative distance ranks behind every entry
            // on the board.
            ask.distance = number;
        }
    }
    return ask;
}

// Here count is the size of the whole board, not of the list cut to limit, and owners are left out
// of the answer. The limit must not be negative: the cast would make it huge and list everything.
DbJson DailyBoard::Answer(int date, const DbJson& board, int limit, std::optional<int> distance) {
    const std::vector<Entry> entries = EntriesOf(board);
    DbJson list = DbJson::array();
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(limit); ++i) {
        list.push_back({{"holder", entries[i].holder}, {"distance", entries[i].distance}});
    }
    DbJson answer{{"date", game::DateText(date)}, {"count", static_cast<int64_t>(entries.size())}, {"entries", list}};
    if (distance) answer["rank"] = RankOf(entries, *distance);
    return answer;
}

DbPath DailyBoard::BoardPath(int date) {
    // The key is the bare number, such as 20270104, not the hyphenated date of the URL; Keep
    // starts its replay keys with the same number.
    return At(kBoardsNode, std::to_string(date));
}

}  // namespace levelshare
