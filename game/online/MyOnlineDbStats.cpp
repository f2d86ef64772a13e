/*
 * Writes a shared level's counts and record replay to the database and reads its stats and record
 * back. The public methods hand their work to coroutines through StartRoutine, and the answer
 * comes through the done callback. Counts and records share one posting routine, differing only in
 * child name and JSON body. Each routine refuses before touching the database when no level stats
 * are kept or the key is invalid, and still answers done if it is set.
 */
#include "db/DbPath.h"
#include "game/online/CallState.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/SharedLevelValidator.h"

// The counts and records of shared levels, kept by a level-share server.

namespace game {

namespace {

// A record's replay is a few hundred bytes; a level-share server keeps none over 64 KB.
constexpr size_t kMaxRecordText = 64 * 1024;

const char* MemberOf(MyOnlineDb::LevelCount what) {
    switch (what) {
        case MyOnlineDb::LevelCount::Play:
            return "plays";
        case MyOnlineDb::LevelCount::Clear:
            return "clears";
        case MyOnlineDb::LevelCount::Like:
            return "likes";
    }
    return "plays";
}

}  // namespace

// Pushes the JSON literal true under the count's child, one push per call. The error text is
// dropped here because DoPostOnLevel logs a failed push.
void MyOnlineDb::CountOnLevel(const std::string& key, LevelCount what, std::function<void(bool taken)> done) {
    StartRoutine(DoPostOnLevel(key, MemberOf(what), "true", [done = std::move(done)](bool taken, const std::string&) {
        if (done) done(taken);
    }));
}

void MyOnlineDb::UploadRecord(const std::string& key, const Replay& run, const std::string& holder,
                              std::function<void(bool kept, const std::string& why)> done) {
    const nlohmann::ordered_json body = {{"replay", run.ToText()},
                                         {"ticks", run.outcome.ticks},
                                         {"holder", SharedLevelValidator::FitUploadText(holder)}};
    // The body is serialised to a string of its own before the routine starts, so the upload does
    // not depend on run or holder outliving this call.
    StartRoutine(DoPostOnLevel(key, "record", body.dump(), std::move(done)));
}

void MyOnlineDb::FetchLevelStats(const std::string& key, std::function<void(std::optional<SharedLevelStats>)> done) {
    StartRoutine(DoFetchLevelStats(key, std::move(done)));
}

// Parameters are taken by value so they live in the coroutine's frame; references to the caller's
// strings could dangle across the co_await.
engine::Routine MyOnlineDb::DoPostOnLevel(std::string key, std::string member, std::string body,
                                          std::function<void(bool taken, const std::string& error)> done) {
    const auto finish = [&done](bool taken, const std::string& error) {
        if (done) done(taken, error);
    };
    if (!KeepsLevelStats() || !engine::db::DbPath::IsValidKey(key)) {
        finish(false, "level stats are kept only on a level-share server");
        co_return;
    }
    const auto post = Watch(dbCustomLvl.Child(key).Child(member).PushRawJsonValue(body));
    co_await Done(post);
    // Quiet on purpose: a count or a record that did not go through changes nothing of the player's game.
    if (!post->isTaskSuccess) Log("[OnlineDb] " + member + " not kept reason=" + post->error);
    finish(post->isTaskSuccess, post->error);
}

engine::Routine MyOnlineDb::DoFetchLevelStats(std::string key,
                                              std::function<void(std::optional<SharedLevelStats>)> done) {
    if (!KeepsLevelStats() || !engine::db::DbPath::IsValidKey(key)) {
        if (done) done(std::nullopt);
        co_return;
    }
    const auto read = Watch(dbCustomLvl.Child(key).Child("stats").GetValue());
    co_await Done(read);
    // Success and a present result are both tested, because the result is dereferenced below.
    if (!read->isTaskSuccess || !read->result) {
        Log("[OnlineDb] stats not read reason=" + read->error);
        if (done) done(std::nullopt);
        co_return;
    }
    if (done) done(SharedLevelStats::FromJson(read->result->Value()));
}

void MyOnlineDb::FetchRecordRun(const std::string& key, std::function<void(std::optional<Replay>)> done) {
    StartRoutine(DoFetchRecordRun(key, std::move(done)));
}

engine::Routine MyOnlineDb::DoFetchRecordRun(std::string key, std::function<void(std::optional<Replay>)> done) {
    const auto finish = [&done](std::optional<Replay> run) {
        if (done) done(std::move(run));
    };
    if (!KeepsLevelStats() || !engine::db::DbPath::IsValidKey(key)) {
        finish(std::nullopt);
        co_return;
    }
    const auto read = Watch(dbCustomLvl.Child(key).Child("record").GetValue());
    co_await Done(read);
    if (!read->isTaskSuccess || !read->result) {
        Log("[OnlineDb] record not read reason=" + read->error);
        finish(std::nullopt);
        co_return;
    }
    const nlohmann::ordered_json& node = read->result->Value();
    // Anything but an object gives end(), so a null or scalar node falls into the same check as a
    // missing replay.
    const auto text = node.is_object() ? node.find("replay") : node.end();
    // The order matters: end() must not be dereferenced, and get_ref throws on a value that is not
    // a string. A text of exactly 65536 bytes still passes; 65537 is refused.
    if (text == node.end() || !text->is_string() || text->get_ref<const std::string&>().size() > kMaxRecordText) {
        finish(std::nullopt);  // no record yet (or not one the game can read)
        co_return;
    }
    ReplayDecoded decoded = Replay::FromText(text->get_ref<const std::string&>());
    // A run that decodes but belongs to another course is refused too, so done gets either a
    // custom level's replay or nothing.
    if (!decoded.replay || decoded.replay->identity.course != ReplayCourse::Custom) {
        Log("[OnlineDb] record not played reason=" +
            (decoded.replay ? std::string("not a custom level's") : decoded.reason));
        finish(std::nullopt);
        co_return;
    }
    finish(std::move(decoded.replay));
}

}  // namespace game
