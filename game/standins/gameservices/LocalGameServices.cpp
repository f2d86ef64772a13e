#include "game/standins/gameservices/LocalGameServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/data/SettingsStore.h"
#include "engine/log/Log.h"
#include "game/look/UiKit.h"
#include "game/standins/gameservices/LocalLeaderboardScreen.h"

namespace game {

namespace {

/// Best first (an equal score keeps its earlier place), at most the kept number of scores.
void KeepBest(LocalLeaderboardData& data) {
    std::stable_sort(data.scores.begin(), data.scores.end(),
                     [](const LocalLeaderboardEntry& a, const LocalLeaderboardEntry& b) { return a.score > b.score; });
    if (data.scores.size() > LocalGameServices::kMaxScores) data.scores.resize(LocalGameServices::kMaxScores);
}

}  // namespace

void LocalGameServices::Initialize() {
    initialized_ = true;
}

void LocalGameServices::SetDebugLogEnabled(bool enabled) {
    debugLog_ = enabled;
}

void LocalGameServices::Activate() {
    activated_ = true;
}

void LocalGameServices::Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> onStatus) {
    if (!initialized_ || !activated_) {
        Log("sign-in asked for before the client was initialised and activated");
        Post([onStatus = std::move(onStatus)] {
            if (onStatus) onStatus(SignInStatus::NotReady);
        });
        return;
    }
    signIns_.push_back({signInSeconds, interactivity, std::move(onStatus)});
}

void LocalGameServices::ReportScore(std::string_view leaderboardId, int64_t score,
                                    std::function<void(bool)> onReported) {
    const bool accepted = signedIn_ && StoreScore(leaderboardId, score);
    if (!accepted) Log("score " + std::to_string(score) + " for " + std::string(leaderboardId) + " not accepted");
    if (onReported) {
        Post([onReported = std::move(onReported), accepted] { onReported(accepted); });
    }
}

void LocalGameServices::ShowLeaderboardUI(std::string_view leaderboardId) {
    LocalLeaderboardScreen* screen = screen_.Get();
    if (!signedIn_ || screen == nullptr) return;
    screen->Open(Scores(leaderboardId));
}

LocalLeaderboardData LocalGameServices::ReadRecord(const engine::SettingsStore& store, std::string_view key) {
    LocalLeaderboardData data;
    // An unreadable record counts as no scores; the next report writes a sound one.
    if (!engine::TryFromJsonText(store.GetString(key), data)) return {};
    KeepBest(data);
    return data;
}

std::vector<LocalLeaderboardEntry> LocalGameServices::Scores(std::string_view leaderboardId) {
    return ReadRecord(ScoreStore(), leaderboardId).scores;
}

engine::SettingsStore& LocalGameServices::ScoreStore() {
    engine::SettingsStore* store = scoreStore;
    if (store == nullptr) {
        if (!memoryStore_) memoryStore_ = std::make_unique<engine::MemorySettingsStore>();
        store = memoryStore_.get();
    }
    if (!scoresMoved_) {
        scoresMoved_ = true;
        MoveScoresFromPlayerData(*store);
    }
    return *store;
}

void LocalGameServices::MoveScoresFromPlayerData(engine::SettingsStore& store) {
    engine::SettingsStore* playerData = engine().Settings();
    if (playerData == nullptr || playerData == &store) return;
    for (const std::string& key : playerData->Keys()) {
        if (!key.starts_with(kPlayerDataKeyPrefix)) continue;
        LocalLeaderboardData old;
        // An unreadable record is left where it is, for recovery: nothing is thrown away.
        if (!engine::TryFromJsonText(playerData->GetString(key), old)) continue;
        const std::string id = key.substr(kPlayerDataKeyPrefix.size());
        LocalLeaderboardData moved = ReadRecord(store, id);
        // The mark says a move was written already (a removal that failed before is retried
        // without counting the old scores twice).
        if (!moved.movedFromPlayerData) {
            moved.scores.insert(moved.scores.end(), old.scores.begin(), old.scores.end());
            KeepBest(moved);
            moved.movedFromPlayerData = true;
            // Removed from the player's data only once the score store holds them.
            if (!store.SetString(id, engine::ToJsonText(moved))) continue;
        }
        playerData->DeleteKey(key);
    }
}

void LocalGameServices::Awake() {
    engine::Engine& eng = engine();
    engine::GameObject& canvas = kit::MakeCanvas(eng, "LocalLeaderboardCanvas", kScreenSortingOrder);
    eng.MarkPersistent(canvas);
    screen_ = &canvas.AddComponent<LocalLeaderboardScreen>();
}

void LocalGameServices::Update() {
    const float dt = engine().UnscaledDeltaTime();
    for (PendingSignIn& pending : signIns_) pending.remaining -= dt;
    // Answered in the order asked; an answer may ask again, which then waits its own delay.
    while (!signIns_.empty() && signIns_.front().remaining <= 0.0f) {
        PendingSignIn pending = std::move(signIns_.front());
        signIns_.erase(signIns_.begin());
        const SignInStatus status = AnswerSignIn(pending.interactivity);
        if (pending.onStatus) pending.onStatus(status);
    }
    delivering_.clear();
    delivering_.swap(events_);
    for (auto& event : delivering_) {
        if (event) event();
    }
    delivering_.clear();
}

void LocalGameServices::OnDestroy() {
    if (LocalLeaderboardScreen* screen = screen_.Get()) engine().Destroy(screen->gameObject());
}

SignInStatus LocalGameServices::AnswerSignIn(SignInInteractivity interactivity) {
    if (signedIn_) return SignInStatus::Success;
    // The local "prompt" is answered by the refuse switch; a decline is final for CanPromptOnce.
    const bool mayPrompt = interactivity == SignInInteractivity::CanPromptAlways ||
                           (interactivity == SignInInteractivity::CanPromptOnce && !promptDeclined_);
    if (!mayPrompt) {
        Log("sign-in not possible without a prompt");
        return SignInStatus::Canceled;
    }
    if (refuseSignIn) {
        promptDeclined_ = true;
        Log("sign-in declined by the player");
        return SignInStatus::Canceled;
    }
    signedIn_ = true;
    Log("signed in");
    return SignInStatus::Success;
}

bool LocalGameServices::StoreScore(std::string_view leaderboardId, int64_t score) {
    engine::SettingsStore& store = ScoreStore();
    LocalLeaderboardData data = ReadRecord(store, leaderboardId);
    // After any equal score: the earlier one keeps its place.
    const auto at = std::find_if(data.scores.begin(), data.scores.end(),
                                 [score](const LocalLeaderboardEntry& e) { return e.score < score; });
    data.scores.insert(at, LocalLeaderboardEntry{score, Today()});
    if (data.scores.size() > kMaxScores) data.scores.resize(kMaxScores);
    return store.SetString(leaderboardId, engine::ToJsonText(data));
}

std::string LocalGameServices::Today() const {
    const auto now = clock ? clock() : std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

void LocalGameServices::Log(std::string_view line) const {
    // The stand-in client's lines are a developer's: at debug, so a player's terminal stays quiet.
    if (debugLog_) engine::log::Debug("services", line);
}

}  // namespace game
