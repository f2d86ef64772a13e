#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/gameservices/IGameServicesClient.h"
#include "game/standins/gameservices/LocalLeaderboardData.h"

namespace game {

class LocalLeaderboardScreen;

/// A stand-in for a game-services platform that runs entirely on the device: the sign-in is
/// answered after a short real-time delay (or declined, as with "--signin refuse"), scores are
/// kept in the settings store, one JSON record of the best scores per leaderboard under
/// "KEY_LEADERBOARD_<id>", and the leaderboard screen is an overlay of its own on a canvas that
/// survives scene loads. Callbacks are delivered from this component's Update.
class LocalGameServices final : public engine::Component, public IGameServicesClient {
public:
    bool refuseSignIn = false;   ///< the player declines the sign-in prompt
    float signInSeconds = 0.8f;  ///< real seconds until the sign-in is answered
    /// What "now" is for the date of a score; the system clock when empty.
    std::function<std::chrono::system_clock::time_point()> clock;

    /// Scores kept per leaderboard.
    static constexpr size_t kMaxScores = 10;
    /// Sorting order of the leaderboard screen: above the game's popups and the scene cover.
    static constexpr int kScreenSortingOrder = 1900;
    /// The settings key holding a leaderboard's scores.
    [[nodiscard]] static std::string StorageKey(std::string_view leaderboardId);

    void Initialize() override;
    void SetDebugLogEnabled(bool enabled) override;
    void Activate() override;
    void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> onStatus) override;
    void ReportScore(std::string_view leaderboardId, int64_t score, std::function<void(bool)> onReported) override;
    void ShowLeaderboardUI(std::string_view leaderboardId) override;

    /// Whether the player is signed in.
    [[nodiscard]] bool IsSignedIn() const { return signedIn_; }
    /// The kept scores of a leaderboard, best first (none when missing or unreadable).
    [[nodiscard]] std::vector<LocalLeaderboardEntry> Scores(std::string_view leaderboardId) const;
    /// The leaderboard screen (null once its canvas is gone).
    [[nodiscard]] LocalLeaderboardScreen* Screen() const { return screen_.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingSignIn {
        float remaining = 0.0f;
        SignInInteractivity interactivity = SignInInteractivity::CanPromptOnce;
        std::function<void(SignInStatus)> onStatus;
    };

    [[nodiscard]] SignInStatus AnswerSignIn(SignInInteractivity interactivity);
    [[nodiscard]] bool StoreScore(std::string_view leaderboardId, int64_t score);
    [[nodiscard]] std::string Today() const;
    void Log(std::string_view line) const;
    void Post(std::function<void()> event) { events_.push_back(std::move(event)); }

    bool initialized_ = false;
    bool activated_ = false;
    bool debugLog_ = false;
    bool signedIn_ = false;
    bool promptDeclined_ = false;
    std::vector<PendingSignIn> signIns_;
    std::vector<std::function<void()>> events_;
    std::vector<std::function<void()>> delivering_;  // scratch
    engine::Ref<LocalLeaderboardScreen> screen_;
};

}  // namespace game
