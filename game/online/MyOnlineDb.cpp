#include "game/online/MyOnlineDb.h"

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <random>

#include "db/DbPath.h"
#include "engine/data/JsonRecord.h"
#include "engine/data/Random.h"
#include "engine/log/Log.h"
#include "game/data/MyStorage.h"
#include "game/online/CallState.h"
#include "game/online/SharedLevelValidator.h"

namespace game {

namespace {

using engine::db::DbJson;
using engine::db::DbTask;

constexpr int kMagicNumberEnd = 2147483647;  // exclusive
constexpr const char* kMagicNumber = "magicNumber";
constexpr std::size_t kShownKeyLength = 40;  // of a key in a log line

/// Whether a failed upload is a server's refusal of the verified mark's members (one that knows no such mark).
bool RefusesVerifiedForm(const std::string& error) {
    return error.find("HTTP 400") != std::string::npos &&
           (error.find("unknown member 'verified'") != std::string::npos ||
            error.find("unknown member 'proof'") != std::string::npos);
}

/// A key as far as it is harmless to show in a log line.
std::string Shown(const std::string& key) {
    std::string shown = key.substr(0, kShownKeyLength);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return shown;
}

/// A new sort number. Drawn from a generator of its own: when a database answer arrives depends on the
/// machine, and draws from the game's generator at such moments would make seeded runs differ.
int NewMagicNumber() {
    static engine::Random random(std::random_device{}());
    return random.Range(0, kMagicNumberEnd);
}

}  // namespace

std::string MyOnlineDb::SeedKey(const std::string& name) {
    std::string key = "sample-";
    for (const char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        key += keep ? c : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : '-';
    }
    return key;
}

void MyOnlineDb::SetDatabase(std::unique_ptr<engine::db::Database> db) {
    database = std::move(db);
}

void MyOnlineDb::Start() {
    StartRoutine(InitDb());
}

void MyOnlineDb::OnDestroy() {
    // Cancels what is still queued; the handlers that run for it only touch their own states.
    dbCustomLvl = {};
    database.reset();
}

void MyOnlineDb::Log(const std::string& line, engine::log::Level level) const {
    if (log) {
        log(line, level >= engine::log::Level::Error);
        return;
    }
    // The log's tag names the service, so the line's own prefix is left out there.
    constexpr std::string_view prefix = "[OnlineDb] ";
    const std::string_view text = std::string_view(line).substr(line.rfind(prefix, 0) == 0 ? prefix.size() : 0);
    engine::log::Write(level, "online", text);
}

engine::Routine MyOnlineDb::InitDb() {
    if (!database) {
        startUpEnded = true;
        Log("[OnlineDb] no level server is set: sharing needs a connection to one");
        co_return;
    }
    const auto check = Watch(database->CheckAvailability());
    co_await Done(check);
    const engine::db::DbAvailability availability =
        check->result.value_or(engine::db::DbAvailability{engine::db::DbStatus::UnavailableOther, check->error});
    if (availability.status != engine::db::DbStatus::Available) {
        startUpEnded = true;
        Log("[OnlineDb] init fail with status=" + std::string(engine::db::DbStatusName(availability.status)),
            engine::log::Level::Error);
        if (!availability.detail.empty())
            Log("[OnlineDb] init fail detail=" + availability.detail, engine::log::Level::Error);
        co_return;
    }
    Log("[OnlineDb] init success");
    if (seedLevels.empty()) {
        InitRealtimeDatabase();
        co_return;
    }
    // First use of a database of our own: a few levels so the online list is never empty. The
    // service is usable only afterwards, so no download can come before them.
    const engine::db::DbReference levels = database->GetReference(kCustomLevelsNode);
    const auto probe = Watch(levels.OrderByChild(kMagicNumber).LimitToFirst(1).GetValue());
    co_await Done(probe);
    if (probe->isTaskSuccess && !probe->result->HasChildren()) {
        std::map<std::string, DbJson> values;
        for (CustomLevelDataItem_Online level : seedLevels) {
            level.magicNumber = NewMagicNumber();
            ToJson(values[SeedKey(level.name)], level);
        }
        const auto seeded = Watch(levels.UpdateChildren(values));
        co_await Done(seeded);
        if (seeded->isTaskSuccess) {
            Log("[OnlineDb] seeded " + std::to_string(values.size()) + " sample levels");
        } else {
            Log("[OnlineDb] seeding fail reason=" + seeded->error, engine::log::Level::Warn);
        }
    } else if (!probe->isTaskSuccess) {
        Log("[OnlineDb] seeding fail reason=" + probe->error, engine::log::Level::Warn);
    }
    InitRealtimeDatabase();
}

void MyOnlineDb::InitRealtimeDatabase() {
    startUpEnded = true;
    dbCustomLvl = database->GetReference(kCustomLevelsNode);
    // A showing of the online tab may have come while the check ran; its download runs now.
    if (downloadAskedEarly) DownloadCustomLevels();
}

void MyOnlineDb::ShareCustomLvl(std::shared_ptr<CustomLevelDataItem> model,
                                std::function<void(bool isSuccess)> doneCallback) {
    StartRoutine(DoShareCustomLvl(std::move(model), std::move(doneCallback)));
}

engine::Routine MyOnlineDb::DoShareCustomLvl(std::shared_ptr<CustomLevelDataItem> model,
                                             std::function<void(bool isSuccess)> doneCallback) {
    const auto finish = [&doneCallback](bool isSuccess) {
        if (doneCallback) doneCallback(isSuccess);
    };
    // A share asked for while the start-up check still runs (a tap just after launch) waits for it
    // rather than failing; only a start-up that failed fails the upload.
    if (!startUpEnded) co_await engine::WaitUntil{[this] { return startUpEnded; }};
    if (!dbCustomLvl.IsValid()) {
        Log(NeedsConnection() ? "[OnlineDb] upload fail reason=no level server is set"
                              : "[OnlineDb] upload fail reason=not init db yet",
            engine::log::Level::Warn);
        finish(false);
        co_return;
    }
    if (!model) {
        Log("[OnlineDb] upload fail reason=no level", engine::log::Level::Warn);
        finish(false);
        co_return;
    }
    // The rules the level-share server applies, checked here too, so an embedded database and a
    // server agree on what can be shared. A name or author a player may type but the server would
    // refuse (too long, '<' or '>') is fitted to them in the uploaded copy; the level keeps its own.
    nlohmann::ordered_json uploaded = nlohmann::ordered_json::parse(model->ToJson());
    for (const char* member : {"name", "author"}) {
        uploaded[member] = SharedLevelValidator::FitUploadText(uploaded[member].get<std::string>());
    }
    if (auto problem = SharedLevelValidator::CheckUpload(uploaded)) {
        Log("[OnlineDb] upload fail reason=" + *problem, engine::log::Level::Warn);
        finish(false);
        co_return;
    }
    if (checksProofs && uploaded.value("verified", false)) {
        // Played on a game of its own on another thread (this thread's game is the player's), within the proof
        // limits; the frames go on meanwhile.
        bool holds = false;
        if (ProofChecker) {
            std::future<bool> check = std::async(std::launch::async, [checker = ProofChecker, copy = *model] {
                try {
                    return checker(copy);
                } catch (const std::exception&) {
                    return false;
                }
            });
            co_await engine::WaitUntil{
                [&check] { return check.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
            holds = check.get();
        }
        if (!holds) {
            Log("[OnlineDb] verified mark cleared reason=the proof does not win the level", engine::log::Level::Warn);
            uploaded["verified"] = false;
            uploaded.erase("proof");
        }
    }
    const std::string json = uploaded.dump();
    // A uid that is not a key (a damaged save) cannot name a node: the level goes to a new one.
    const bool isNew = model->uid.empty() || !engine::db::DbPath::IsValidKey(model->uid);
    const engine::db::DbReference target = dbCustomLvl.Child(isNew ? PendingKey(model) : model->uid);
    auto upload = Watch(target.SetRawJsonValue(json));
    co_await Done(upload);
    if (!upload->isTaskSuccess && uploaded.contains("verified") && RefusesVerifiedForm(upload->error)) {
        // A server older than the verified mark refuses its two members: the level goes out as it did then.
        Log("[OnlineDb] the server does not take the verified mark; shared without it", engine::log::Level::Warn);
        uploaded.erase("verified");
        uploaded.erase("proof");
        upload = Watch(target.SetRawJsonValue(uploaded.dump()));
        co_await Done(upload);
    }
    if (!upload->isTaskSuccess) {
        Log("[OnlineDb] upload fail reason=" + upload->error, engine::log::Level::Warn);
        finish(false);
        co_return;
    }
    Log("[OnlineDb] upload success");
    std::erase_if(pendingKeys, [&](const auto& pending) { return pending.first.lock() == model; });
    model->uid = target.Key();
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->SaveCustomLevelData();
    finish(true);
}

std::string MyOnlineDb::PendingKey(const std::shared_ptr<CustomLevelDataItem>& model) {
    std::erase_if(pendingKeys, [](const auto& pending) { return pending.first.expired(); });
    for (const auto& [level, key] : pendingKeys) {
        if (level.lock() == model) return key;
    }
    std::string key = dbCustomLvl.Push().Key();
    pendingKeys.emplace_back(model, key);
    return key;
}

void MyOnlineDb::DownloadCustomLevels() {
    StartRoutine(DoDownloadCustomLevels());
}

engine::Routine MyOnlineDb::DoDownloadCustomLevels() {
    MyStorage* storage = MyStorage::Instance.Get();
    downloadAskedEarly = !dbCustomLvl.IsValid() && !startUpEnded;
    if (!dbCustomLvl.IsValid() || downloadingCustomLevels || storage == nullptr ||
        !storage->OnlineLevelData().NeedDownload()) {
        co_return;
    }
    downloadingCustomLevels = true;
    const auto query = Watch(dbCustomLvl.OrderByChild(kMagicNumber).LimitToFirst(NumLvlDownload).GetValue());
    co_await Done(query);
    downloadingCustomLevels = false;
    if (!query->isTaskSuccess) {
        Log("[OnlineDb] download fail reason=" + query->error, engine::log::Level::Warn);
        co_return;
    }
    Log("[OnlineDb] download success");
    storage = MyStorage::Instance.Get();
    if (storage == nullptr) co_return;
    const DbSnapshot batch = SanitiseDownload(*query->result, [this](const std::string& note) { Log(note); });
    // New sort numbers only for a batch that was stored: with nothing delivered (or nothing
    // readable) the stored keys may be gone, and updating a missing key would make a node of it.
    if (storage->OnlineLevelData().ReceiveDownloadedData(batch)) UpdateMagicNumbers();
}

DbSnapshot MyOnlineDb::SanitiseDownload(const engine::db::DataSnapshot& result,
                                        const std::function<void(const std::string&)>& note) {
    DbSnapshot out;
    out.key = result.Key();
    for (const engine::db::DataSnapshot& child : result.Children()) {
        std::vector<std::string> notes;
        const std::optional<CustomLevelDataItem_Online> level =
            SharedLevelValidator::Sanitise(child.GetRawJsonValue(), notes);
        if (note) {
            for (const std::string& line : notes) note("[OnlineDb] level " + Shown(child.Key()) + ": " + line);
        }
        if (!level) {
            if (note) note("[OnlineDb] skipped level " + Shown(child.Key()));
            continue;
        }
        out.children.push_back({child.Key(), engine::ToJsonText(*level), {}});
    }
    return out;
}

void MyOnlineDb::UpdateMagicNumbers() {
    MyStorage* storage = MyStorage::Instance.Get();
    if (!dbCustomLvl.IsValid() || storage == nullptr || storage->OnlineLevelData().listLevels.empty()) return;
    std::map<std::string, DbJson> values;
    for (const auto& level : storage->OnlineLevelData().listLevels) {
        // Only a real key names a node; anything else would address another place.
        if (!level || !engine::db::DbPath::IsValidKey(level->uid)) continue;
        values["/" + level->uid + "/" + kMagicNumber] = NewMagicNumber();
    }
    if (values.empty()) return;
    (void)dbCustomLvl.UpdateChildren(values);  // neither awaited nor logged
}

}  // namespace game
