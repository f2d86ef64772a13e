#include "db/DbPath.h"
#include "game/online/CallState.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/SharedLevelValidator.h"

// The counts and records of shared levels, kept by a level-share server.

namespace game {

namespace {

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
    StartRoutine(DoPostOnLevel(key, "record", body.dump(), std::move(done)));
}

void MyOnlineDb::FetchLevelStats(const std::string& key, std::function<void(std::optional<SharedLevelStats>)> done) {
    StartRoutine(DoFetchLevelStats(key, std::move(done)));
}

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
    if (!read->isTaskSuccess || !read->result) {
        Log("[OnlineDb] stats not read reason=" + read->error);
        if (done) done(std::nullopt);
        co_return;
    }
    if (done) done(SharedLevelStats::FromJson(read->result->Value()));
}

}  // namespace game
