#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/Database.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/data/CustomLevelDataItem_Online.h"
#include "game/data/DbSnapshot.h"
#include "game/gameplay/Replay.h"
#include "game/online/SharedLevelStats.h"

namespace game {

/// The sharing of custom levels through a realtime JSON tree database: uploads one of the player's
/// levels (a new node the first time, the same node on later uploads), downloads a batch of up to
/// NumLvlDownload shared levels when the stored batch is a day old, and then gives that batch new
/// random sort numbers so the next player gets another batch. A long-lived service.
///
/// Database tasks complete on worker threads; their handlers only record the outcome in a
/// per-call state, and a waiting routine of this component acts on it on the main thread. Every
/// line it logs starts with "[OnlineDb]".
class MyOnlineDb : public engine::Component {
public:
    /// Number of levels one download asks for.
    static constexpr int NumLvlDownload = 25;
    /// The node under the database root that holds one child per shared level.
    static constexpr const char* kCustomLevelsNode = "custom-levels";

    /// Levels written (each under a key made from its name, with a fresh sort number) when the
    /// database turns out empty at start-up; set for the embedded database, so it is never empty
    /// offline.
    std::vector<CustomLevelDataItem_Online> seedLevels;
    /// Set for a database the game writes itself (the embedded one): no server checks the verified mark of a
    /// shared level there, so the service does, with ProofChecker, before the upload.
    bool checksProofs = false;
    /// Whether a level's proof wins it; runs on a thread of its own. Set by the game's start-up (the solver
    /// sits above the sharing service); empty: no mark is kept where the service checks them.
    static inline thread_local std::function<bool(const CustomLevelDataItem& level)> ProofChecker;
    /// Where log lines go, whatever the log's level (isError for the start-up failure); empty: the log, tagged
    /// "online" (routine lines at info, failures at warn, the start-up failure at error).
    std::function<void(const std::string& line, bool isError)> log;

    /// The service created last.
    static inline constinit thread_local engine::Ref<MyOnlineDb> Instance;

    /// The database to use; set once, before the first frame (the start-up check runs then). None: there is no
    /// level-share server to share through (see NeedsConnection).
    void SetDatabase(std::unique_ptr<engine::db::Database> db);
    /// Whether there is no database to share through, as where sharing needs a level-share server and none is
    /// set: the online tab and the share popup then say that sharing needs a connection.
    [[nodiscard]] bool NeedsConnection() const { return database == nullptr; }

    /// Uploads the level and calls doneCallback (if set) with true on success, on the main thread.
    /// On success the level's uid is its database key and the custom levels are saved.
    void ShareCustomLvl(std::shared_ptr<CustomLevelDataItem> model, std::function<void(bool isSuccess)> doneCallback);
    /// Downloads a new batch into the store's online record, unless the service could not start,
    /// a download is running already, or the stored batch is less than a day old. Asked while the
    /// start-up check still runs, it runs once the check has succeeded.
    void DownloadCustomLevels();

    /// What a player adds to a shared level's counts.
    enum class LevelCount { Play, Clear, Like };
    /// Whether shared levels keep counts and records here: on a level-share server, not in the database of this
    /// device (the counts of one player would mean nothing).
    [[nodiscard]] bool KeepsLevelStats() const { return IsReady() && !checksProofs; }
    /// Counts a play, clear or like of the shared level key; done (if set) gets, on the main thread, whether the
    /// server took the write. Where no stats are kept it gets false at once; a failure is only a log line.
    void CountOnLevel(const std::string& key, LevelCount what, std::function<void(bool taken)> done = {});
    /// Reads the shared level's counts and record; done gets nothing when they cannot be read.
    void FetchLevelStats(const std::string& key, std::function<void(std::optional<SharedLevelStats>)> done);
    /// Uploads run (a clear of the shared level key) as the level's record, which the server plays again before it
    /// keeps it; done gets whether it was kept and, when not, why (the server's reason).
    void UploadRecord(const std::string& key, const Replay& run, const std::string& holder,
                      std::function<void(bool kept, const std::string& why)> done);
    /// Reads the run of the shared level's record; done gets nothing when there is none or it cannot be read.
    void FetchRecordRun(const std::string& key, std::function<void(std::optional<Replay>)> done);

    // --- the daily climb's board, on a level-share server (MyOnlineDbDaily.cpp) ---
    /// One place of a daily board.
    struct DailyBoardEntry {
        std::string holder;
        int distance = 0;
    };
    /// A daily board as read: its first places, how many climbed that day, and the rank of the distance asked
    /// about (0 when none was).
    struct DailyBoardView {
        std::vector<DailyBoardEntry> entries;
        int count = 0;
        int rank = 0;
    };
    /// Places a board read shows.
    static constexpr int kDailyBoardPlaces = 25;
    /// Whether the daily climb has a board here: on a level-share server only.
    [[nodiscard]] bool KeepsDailyBoard() const { return KeepsLevelStats(); }
    /// Uploads run, a climb of the daily course of date ("YYYY-MM-DD") claiming distance metres (the server plays
    /// it again), with holder's name; done gets, on the main thread, whether the board took it and why not.
    void UploadDailyRun(const std::string& date, const Replay& run, int distance, const std::string& holder,
                        std::function<void(bool taken, const std::string& why)> done);
    /// Reads the first places of the board of date and the rank of distance (0: none); done gets nothing when the
    /// board cannot be read.
    void FetchDailyBoard(const std::string& date, int distance,
                         std::function<void(std::optional<DailyBoardView>)> done);
    /// The board read from its answer's JSON; entries that cannot be read are left out.
    [[nodiscard]] static DailyBoardView DailyBoardFromJson(const engine::db::DbJson& answer);

    /// Whether the start-up check succeeded (uploads and downloads can run).
    [[nodiscard]] bool IsReady() const { return dbCustomLvl.IsValid(); }
    /// Whether a download query is outstanding.
    [[nodiscard]] bool IsDownloading() const { return downloadingCustomLevels; }

    /// The key of a sample level, made from its name ("sample-sunny-steps"), so a database made anew (the
    /// browser's lasts a visit, a new server's store) gives the same levels the same keys, and one the player hid
    /// stays hidden.
    [[nodiscard]] static std::string SeedKey(const std::string& name);

    /// A query result made safe to store: every child read as a shared level through the
    /// SharedLevelValidator's lenient reading (unreadable ones left out), its notes sent to note.
    [[nodiscard]] static DbSnapshot SanitiseDownload(const engine::db::DataSnapshot& result,
                                                     const std::function<void(const std::string&)>& note);

protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine InitDb();
    void InitRealtimeDatabase();
    engine::Routine DoShareCustomLvl(std::shared_ptr<CustomLevelDataItem> model,
                                     std::function<void(bool isSuccess)> doneCallback);
    engine::Routine DoDownloadCustomLevels();
    void UpdateMagicNumbers();
    engine::Routine DoPostOnLevel(std::string key, std::string member, std::string body,
                                  std::function<void(bool taken, const std::string& error)> done);
    engine::Routine DoFetchLevelStats(std::string key, std::function<void(std::optional<SharedLevelStats>)> done);
    engine::Routine DoFetchRecordRun(std::string key, std::function<void(std::optional<Replay>)> done);
    engine::Routine DoUploadDailyRun(std::string date, std::string body,
                                     std::function<void(bool taken, const std::string& why)> done);
    engine::Routine DoFetchDailyBoard(std::string date, int distance,
                                      std::function<void(std::optional<DailyBoardView>)> done);
    void Log(const std::string& line, engine::log::Level level = engine::log::Level::Info) const;
    /// The key a level without one is shared under: made at its first try and kept until a share succeeds, so a
    /// retry after a share that timed out but landed replaces that node instead of making a second one.
    std::string PendingKey(const std::shared_ptr<CustomLevelDataItem>& model);

    std::unique_ptr<engine::db::Database> database;
    engine::db::DbReference dbCustomLvl;  // invalid until the start-up check succeeded
    bool downloadingCustomLevels = false;
    bool startUpEnded = false;        // the start-up check has come to an end, either way
    bool downloadAskedEarly = false;  // a download was asked for while the check still ran
    std::vector<std::pair<std::weak_ptr<CustomLevelDataItem>, std::string>> pendingKeys;  // see PendingKey
};

}  // namespace game
