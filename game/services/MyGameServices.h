#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/gameservices/IGameServicesClient.h"

namespace game {

/// The game's game-services service: signs the player in once when the game starts, then posts
/// scores to a leaderboard and opens the leaderboard screen, both only while signed in.
class MyGameServices : public engine::Component {
public:
    engine::Ref<IGameServicesClient> client;  ///< the game-services client (not owned)

    /// The single game-services service.
    static inline constinit thread_local engine::Ref<MyGameServices> Instance;

    /// Whether the sign-in has succeeded (false until its answer arrives, and for good after a failure).
    [[nodiscard]] bool SignedIn() const { return signedIn; }
    /// Reports a score to a leaderboard when signed in, without waiting for the outcome; otherwise nothing.
    void PostScore(std::string_view lbId, int score);
    /// Opens the leaderboard screen when signed in; otherwise nothing.
    void ShowLeaderboard();

protected:
    void Awake() override { Instance = this; }
    void Start() override;

private:
    void OnSignInStatus(SignInStatus status);

    bool signedIn = false;
    bool signInAnswered = false;  // the first answer is final
};

}  // namespace game
