#include "game/online/SharedLevelRuns.h"

#include <chrono>
#include <future>
#include <memory>
#include <utility>

#include "engine/log/Log.h"
#include "game/data/MyStorage.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/SharedLevelMarks.h"

namespace game {

namespace {

constexpr size_t kMaxShown = 256;  // cards read in one run of the game before the oldest answers are dropped

MyOnlineDb* Sharing() {
    MyOnlineDb* db = MyOnlineDb::Instance.Get();
    return db && db->KeepsLevelStats() ? db : nullptr;
}

bool IsShared(const CustomLevelDataItem& level) {
    return !level.uid.empty() && Sharing() != nullptr;
}

}  // namespace

bool SharedLevelRuns::KeepsStats() const {
    return Sharing() != nullptr;
}

void SharedLevelRuns::FetchStats(const std::string& key, std::function<void(std::optional<SharedLevelStats>)> done) {
    MyOnlineDb* db = Sharing();
    if (db == nullptr) {
        if (done) done(std::nullopt);
        return;
    }
    const engine::Ref<SharedLevelRuns> self(this);
    db->FetchLevelStats(key, [self, key, done = std::move(done)](std::optional<SharedLevelStats> stats) {
        if (self && stats) self->Remember(key, *stats);
        if (done) done(std::move(stats));
    });
}

void SharedLevelRuns::Remember(const std::string& key, const SharedLevelStats& stats) {
    if (shown_.size() >= kMaxShown && !shown_.contains(key)) shown_.clear();
    shown_[key] = stats;
    ++revision_;
}

void SharedLevelRuns::Refresh(const std::string& key) {
    FetchStats(key, nullptr);
}

const SharedLevelStats* SharedLevelRuns::Shown(const std::string& key) const {
    const auto it = shown_.find(key);
    return it == shown_.end() ? nullptr : &it->second;
}

bool SharedLevelRuns::CanLike(const std::string& key) const {
    if (!KeepsStats() || liking_.contains(key)) return false;
    const SharedLevelMarks marks = SharedLevelMarks::Load();
    return marks.Cleared(key) && !marks.Liked(key);
}

void SharedLevelRuns::Like(const std::string& key, std::function<void(bool taken)> done) {
    MyOnlineDb* db = Sharing();
    if (db == nullptr || !CanLike(key)) {
        if (done) done(false);
        return;
    }
    liking_.insert(key);
    const engine::Ref<SharedLevelRuns> self(this);
    db->CountOnLevel(key, MyOnlineDb::LevelCount::Like, [self, key, done = std::move(done)](bool taken) {
        if (self) self->liking_.erase(key);
        if (taken) {
            // Kept as liked also when the server had counted it already: one heart per device.
            SharedLevelMarks marks = SharedLevelMarks::Load();
            if (marks.MarkLiked(key)) (void)marks.Save();
            if (self) self->Refresh(key);
        }
        if (done) done(taken);
    });
}

void SharedLevelRuns::OnSharedPlayStarted(const CustomLevelDataItem& level) {
    MyOnlineDb* db = Sharing();
    if (db == nullptr || level.uid.empty()) return;
    const engine::Ref<SharedLevelRuns> self(this);
    const std::string key = level.uid;
    db->CountOnLevel(key, MyOnlineDb::LevelCount::Play, [self, key](bool taken) {
        if (self && taken) self->Refresh(key);
    });
    PrepareRace(level);
}

void SharedLevelRuns::OnSharedLevelCleared(const CustomLevelDataItem& level, const Replay& run) {
    MyOnlineDb* db = Sharing();
    if (db == nullptr || level.uid.empty() || !run.outcome.won) return;
    const std::string key = level.uid;
    // The heart is offered once the server has the clear (it takes a like only after one).
    const engine::Ref<SharedLevelRuns> self(this);
    db->CountOnLevel(key, MyOnlineDb::LevelCount::Clear, [self, key](bool taken) {
        if (!taken) return;
        SharedLevelMarks marks = SharedLevelMarks::Load();
        if (marks.MarkCleared(key)) (void)marks.Save();
        if (self) self->Refresh(key);
    });

    const SharedLevelStats* shown = Shown(key);
    if (shown != nullptr && shown->HasRecord() && run.outcome.ticks >= shown->recordTicks) return;
    MyStorage* storage = MyStorage::Instance.Get();
    const std::string holder = storage ? storage->GetUserName() : std::string();
    const int ticks = run.outcome.ticks;
    db->UploadRecord(key, run, holder, [self, key, ticks, holder](bool kept, const std::string& why) {
        if (!kept) {
            // Quiet: another player's quicker run, or one the server did not play to its claim.
            engine::log::Info("online", "the record of ", key, " was not taken: ", why);
            return;
        }
        engine::log::Info("online", "the record of ", key, " is now ", ticks, " ticks");
        if (!self) return;
        if (self->race_ && self->race_->key == key) self->race_.reset();  // the next play races the new record
        self->Refresh(key);
    });
}

const GhostTrack* SharedLevelRuns::RaceTrack(const CustomLevelDataItem& level) {
    if (!race_ || !race_->track || race_->key != level.uid || race_->content != level.ContentHash()) return nullptr;
    return &*race_->track;
}

void SharedLevelRuns::PrepareRace(const CustomLevelDataItem& level) {
    const MyStorage* storage = MyStorage::Instance.Get();
    if (!TrackMaker || !storage || !storage->IsGhostOn() || !IsShared(level)) return;
    const SharedLevelStats* shown = Shown(level.uid);
    if (shown != nullptr && !shown->HasRecord()) return;
    if (race_ && race_->key == level.uid && race_->content == level.ContentHash()) return;  // made or being made
    race_ = Race{level.uid, level.ContentHash(), std::nullopt};
    const engine::Ref<SharedLevelRuns> self(this);
    const CustomLevelDataItem copy = level;
    Sharing()->FetchRecordRun(level.uid, [self, copy](std::optional<Replay> run) {
        if (!self || !self->race_ || self->race_->key != copy.uid) return;
        if (!run || run->identity.content != copy.ContentHash()) {
            self->race_.reset();  // no record of these blocks: asked again at the next play
            return;
        }
        self->StartRoutine(self->MakeTrack(copy, std::move(*run)));
    });
}

engine::Routine SharedLevelRuns::MakeTrack(CustomLevelDataItem level, Replay run) {
    // Played on a game of its own beside the player's: the game keeps its scene services per thread.
    std::future<std::optional<GhostTrack>> made =
        std::async(std::launch::async, [maker = TrackMaker, level, run] { return maker(level, run); });
    co_await engine::WaitUntil{[&made] { return made.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    std::optional<GhostTrack> track = made.get();
    if (!race_ || race_->key != level.uid || race_->content != level.ContentHash()) co_return;
    if (!track) {
        engine::log::Info("online", "the record of ", level.uid, " does not play: no ghost to race");
        co_return;  // kept as tried: a run that does not play is not tried again in this run of the game
    }
    race_->track = std::move(track);
}

}  // namespace game
