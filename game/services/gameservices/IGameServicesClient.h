#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

/// The outcome of a sign-in.
enum class SignInStatus {
    Success,        ///< the player is signed in
    Canceled,       ///< the player declined the sign-in prompt
    NotReady,       ///< the client was not initialised and activated first
    InternalError,  ///< the client could not sign in
};

/// Whether a sign-in may ask the player.
enum class SignInInteractivity {
    NoPrompt,         ///< only a silent sign-in
    CanPromptOnce,    ///< may show the sign-in prompt once; a decline is remembered
    CanPromptAlways,  ///< may show the prompt every time
};

/// The game-services client the game talks to: player sign-in, leaderboard scores and the
/// leaderboard screen. Callbacks arrive on the main thread, from the engine's frame loop.
class IGameServicesClient {
public:
    virtual ~IGameServicesClient() = default;

    /// Prepares the client with its default configuration.
    virtual void Initialize() = 0;
    /// Switches the client's own debug logging.
    virtual void SetDebugLogEnabled(bool enabled) = 0;
    /// Makes this client the game's game-services provider.
    virtual void Activate() = 0;
    /// Signs the player in; `onStatus` receives the outcome once.
    virtual void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> onStatus) = 0;
    /// Reports a score to a leaderboard; `onReported` (may be empty) learns whether it was accepted.
    virtual void ReportScore(std::string_view leaderboardId, int64_t score, std::function<void(bool)> onReported) = 0;
    /// Opens the leaderboard screen of a leaderboard.
    virtual void ShowLeaderboardUI(std::string_view leaderboardId) = 0;
};

}  // namespace game
