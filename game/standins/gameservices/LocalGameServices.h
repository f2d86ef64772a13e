#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/services/gameservices/IGameServicesClient.h"
#include "game/standins/gameservices/LocalLeaderboardData.h"

namespace game {

class LocalLeaderboardScreen;

/// A stand-in for a game-services platform that runs entirely on the device: the sign-in is
/// answered after a short real-time delay (or declined, as with "--signin refuse"), scores are
/// kept in a store of their own (not in the player's saved data), one JSON record of the best
/// scores per leaderboard under the leaderboard's id, and the leaderboard screen is an overlay of
/// its own on a canvas that survives scene loads. Callbacks are delivered from this component's
/// Update. Scores an older version kept in the player's data ("KEY_LEADERBOARD_<id>") are moved
/// into the score store the first time it is used.
class LocalGameServices final : public engine::Component, public IGameServicesClient {
public:
    bool refuseSignIn = false;  ///< the player declines the sign-in prompt
    /// Where the scores are kept (the program opens leaderboard.db in the data folder); a store in
    /// memory of this component's own when none is set.
    engine::SettingsStore* scoreStore = nullptr;
    float signInSeconds = 0.8f;  ///< real seconds until the sign-in is answered
    /// What "now" is for the date of a score; the system clock when empty.
    std::function<std::chrono::system_clock::time_point()> clock;

    /// Scores kept per leaderboard.
    static constexpr size_t kMaxScores = 10;
    /// Sorting order of the leaderboard screen: above the game's popups and the scene cover.
    static constexpr int kScreenSortingOrder = 1900;
    /// The key under which older versions kept a leaderboard's scores in the player's data.
    static constexpr std::string_view kPlayerDataKeyPrefix = "KEY_LEADERBOARD_";

    void Initialize() override;
    void SetDebugLogEnabled(bool enabled) override;
    void Activate() override;
    void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> onStatus) override;
    void ReportScore(std::string_view leaderboardId, int64_t score, std::function<void(bool)> onReported) override;
    void ShowLeaderboardUI(std::string_view leaderboardId) override;

    /// Whether the player is signed in.
    [[nodiscard]] bool IsSignedIn() const { return signedIn_; }
    /// The kept scores of a leaderboard, best first (none when missing or unreadable).
    [[nodiscard]] std::vector<LocalLeaderboardEntry> Scores(std::string_view leaderboardId);
    /// The leaderboard screen (null once its canvas is gone).
    [[nodiscard]] LocalLeaderboardScreen* Screen() const { return screen_.Get(); }

protected:
    void Awake() override;
    void Start() override { static_cast<void>(ScoreStore()); }  // moves old scores out at once
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingSignIn {
        float remaining = 0.0f;
        SignInInteractivity interactivity = SignInInteractivity::CanPromptOnce;
        std::function<void(SignInStatus)> onStatus;
    };

    [[nodiscard]] SignInStatus AnswerSignIn(SignInInteractivity interactivity);
    /// The store of the scores; the first call moves scores out of the player's data.
    [[nodiscard]] engine::SettingsStore& ScoreStore();
    void MoveScoresFromPlayerData(engine::SettingsStore& store);
    [[nodiscard]] static LocalLeaderboardData ReadRecord(const engine::SettingsStore& store, std::string_view key);
    [[nodiscard]] bool StoreScore(std::string_view leaderboardId, int64_t score);
    [[nodiscard]] std::string Today() const;
    void Log(std::string_view line) const;
    void Post(std::function<void()> event) { events_.push_back(std::move(event)); }

    bool initialized_ = false;
    bool activated_ = false;
    bool debugLog_ = false;
    bool signedIn_ = false;
    bool promptDeclined_ = false;
    bool scoresMoved_ = false;
    std::unique_ptr<engine::MemorySettingsStore> memoryStore_;
    std::vector<PendingSignIn> signIns_;
    std::vector<std::function<void()>> events_;
    std::vector<std::function<void()>> delivering_;  // scratch
    engine::Ref<LocalLeaderboardScreen> screen_;
};

}  // namespace game
