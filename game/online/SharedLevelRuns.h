#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/editor/IPreviewListener.h"
#include "game/online/SharedLevelStats.h"

namespace game {

/// The plays of shared levels where a level-share server keeps their counts and records: counts a play when one
/// starts from the online list and a clear when it reaches the rope, uploads a clear quicker than the record its card
/// showed (or any, when it showed none) as the new record with the player's name, sends the like of a card's heart,
/// and makes the record's ghost to race. A long-lived service beside the sharing service; where that keeps no stats
/// (no server, the database of this device) it does nothing. Failures are log lines only: the game goes on.
class SharedLevelRuns : public engine::Component, public IPreviewListener {
public:
    /// The track of a record's body, made by playing its run on a game of its own; runs on a thread of its own and
    /// gives nothing for a run that does not play. Set by the game's start-up (the solver sits above the sharing
    /// service); empty: no record's ghost is raced.
    static inline thread_local std::function<std::optional<GhostTrack>(const CustomLevelDataItem& level,
                                                                       const Replay& run)>
        TrackMaker;

    /// The service created last.
    static inline constinit thread_local engine::Ref<SharedLevelRuns> Instance;

    /// Whether the counts and records of shared levels are kept (on a level-share server).
    [[nodiscard]] bool KeepsStats() const;
    /// Reads the level's counts and record for its card; done gets nothing when they cannot be read. What it gets is
    /// what a later clear of the level is measured against.
    void FetchStats(const std::string& key, std::function<void(std::optional<SharedLevelStats>)> done);
    /// The counts and record last read of the level (null before any).
    [[nodiscard]] const SharedLevelStats* Shown(const std::string& key) const;
    /// Rises whenever what Shown gives changes (a read came in, a like or a record was taken): a card showing a
    /// level shows it again then. The counts are read again after each count or record the server took.
    [[nodiscard]] int Revision() const { return revision_; }
    /// This device cleared the level and has not liked it yet.
    [[nodiscard]] bool CanLike(const std::string& key) const;
    /// Likes the level once for this device; done (if set) gets whether the server took it.
    void Like(const std::string& key, std::function<void(bool taken)> done = {});

    void OnSharedPlayStarted(const CustomLevelDataItem& level) override;
    void OnSharedLevelCleared(const CustomLevelDataItem& level, const Replay& run) override;
    [[nodiscard]] const GhostTrack* RaceTrack(const CustomLevelDataItem& level) override;
    /// The key of the level whose record's ghost is made and ready to race; empty while none is.
    [[nodiscard]] std::string RaceReadyKey() const { return race_ && race_->track ? race_->key : std::string(); }

protected:
    void Awake() override { Instance = this; }

private:
    /// The ghost of one level's record, ready once its track is made.
    struct Race {
        std::string key;
        uint32_t content = 0;
        std::optional<GhostTrack> track;
    };

    void PrepareRace(const CustomLevelDataItem& level);
    engine::Routine MakeTrack(CustomLevelDataItem level, Replay run);
    void Remember(const std::string& key, const SharedLevelStats& stats);
    /// Reads the level's counts again, after a write the server took.
    void Refresh(const std::string& key);

    std::map<std::string, SharedLevelStats> shown_;
    std::set<std::string> liking_;  // likes sent and not answered yet: one press sends one
    std::optional<Race> race_;
    int revision_ = 0;
};

}  // namespace game
