/*
 * Sends a player's daily climb to the level-share server and reads a day's board back. Each public
 * call starts a routine that checks the service and the date, addresses a node under the daily
 * one, waits for the database task and then hands the outcome to done. Neither routine waits for
 * the start-up check, so a call made before it has succeeded ends as a failure.
 */
#include <nlohmann/json.hpp>

#include "db/DbPath.h"
#include "game/online/CallState.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/SharedLevelValidator.h"

// The daily climb's board, kept by a level-share server: a run's upload and the board's read.

namespace game {

namespace {

constexpr const char* kDailyNode = "daily";

}  // namespace

void MyOnlineDb::UploadDailyRun(const std::string& date, const Replay& run, int distance, const std::string& holder,
                                std::function<void(bool taken, const std::string& why)> done) {
    // Turned to text before the routine starts, so run and holder need not outlive this call.
    const nlohmann::ordered_json body = {
        {"replay", run.ToText()}, {"distance", distance}, {"holder", SharedLevelValidator::FitUploadText(holder)}};
    StartRoutine(DoUploadDailyRun(date, body.dump(), std::move(done)));
}

void MyOnlineDb::FetchDailyBoard(const std::string& date, int distance,
                                 std::function<void(std::optional<DailyBoardView>)> done) {
    StartRoutine(DoFetchDailyBoard(date, distance, std::move(done)));
}

MyOnlineDb::DailyBoardView MyOnlineDb::DailyBoardFromJson(const engine::db::DbJson& answer) {
    DailyBoardView view;
    // An answer of another shape gives an empty board with count and rank 0, the same as a day
    // without climbs.
    if (!answer.is_object()) return view;
    const auto count = answer.find("count");
    if (count != answer.end() && count->is_number_integer()) view.count = count->get<int>();
    const auto rank = answer.find("rank");
    if (rank != answer.end() && rank->is_number_integer()) view.rank = rank->get<int>();
    const auto entries = answer.find("entries");
    // Count and rank are read before this return, so they survive an answer without a list.
    if (entries == answer.end() || !entries->is_array()) return view;
    for (const engine::db::DbJson& entry : *entries) {
        // Counts the entries kept, not those seen: an unreadable one takes no place from a later
        // good one.
        if (static_cast<int>(view.entries.size()) >= kDailyBoardPlaces) break;
        if (!entry.is_object()) continue;
        const auto holder = entry.find("holder");
        const auto distance = entry.find("distance");
        if (holder == entry.end() || !holder->is_string() || distance == entry.end() ||
            !distance->is_number_integer()) {
            continue;
        }
        // The name is shown as it came: made safe to show as a level's author is.
        view.entries.push_back({SharedLevelValidator::FitUploadText(holder->get<std::string>()), distance->get<int>()});
    }
    return view;
}

engine::Routine MyOnlineDb::DoUploadDailyRun(std::string date, std::string body,
                                             std::function<void(bool taken, const std::string& why)> done) {
    // The first test also guarantees that database is set, since a valid dbCustomLvl comes from
    // it. The second keeps a malformed date from addressing another node.
    if (!KeepsDailyBoard() || !engine::db::DbPath::IsValidKey(date)) {
        if (done) done(false, "the daily board is kept only on a level-share server");
        co_return;
    }
    const auto post = Watch(database->GetReference(kDailyNode).Child(date).Child("runs").PushRawJsonValue(body));
    co_await Done(post);
    // A run the board did not take changes nothing of the player's game: the day's best stays on the device.
    if (!post->isTaskSuccess) Log("[OnlineDb] daily run not kept reason=" + post->error, engine::log::Level::Warn);
    if (done) done(post->isTaskSuccess, post->error);
}

engine::Routine MyOnlineDb::DoFetchDailyBoard(std::string date, int distance,
                                              std::function<void(std::optional<DailyBoardView>)> done) {
    if (!KeepsDailyBoard() || !engine::db::DbPath::IsValidKey(date)) {
        if (done) done(std::nullopt);
        co_return;
    }
    engine::db::DbReference board = database->GetReference(kDailyNode).Child(date);
    // A distance of 120 reads daily/<date>/at/120, where the answer can carry its rank; 0 or less
    // reads daily/<date> itself.
    if (distance > 0) board = board.Child("at").Child(std::to_string(distance));
    const auto read = Watch(board.GetValue());
    co_await Done(read);
    // The result is tested as well as the success, because it is dereferenced below.
    if (!read->isTaskSuccess || !read->result) {
        Log("[OnlineDb] daily board not read reason=" + read->error);
        if (done) done(std::nullopt);
        co_return;
    }
    if (done) done(DailyBoardFromJson(read->result->Value()));
}

}  // namespace game
