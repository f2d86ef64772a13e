/*
 * Signs the player in once at start and lets that answer gate the leaderboard calls. Scores and
 * screen requests made before a successful answer are dropped, not queued.
 */
#include "game/services/MyGameServices.h"

#include "game/services/GameServiceIds.h"

namespace game {

void MyGameServices::PostScore(std::string_view lbId, int score) {
    IGameServicesClient* c = client.Get();
    if (!signedIn || c == nullptr) return;
    c->ReportScore(lbId, score, nullptr);
}

void MyGameServices::ShowLeaderboard() {
    IGameServicesClient* c = client.Get();
    if (!signedIn || c == nullptr) return;
    c->ShowLeaderboardUI(GameServiceIds::leaderboard_endless_distance());
}

void MyGameServices::Start() {
    IGameServicesClient* c = client.Get();
    if (c == nullptr) return;
    // Initialize and Activate come before Authenticate, which otherwise answers NotReady.
    c->Initialize();
    c->SetDebugLogEnabled(true);
    c->Activate();
    const engine::Ref<MyGameServices> self(this);
    c->Authenticate(SignInInteractivity::CanPromptOnce, [self](SignInStatus status) {
        if (self) self->OnSignInStatus(status);
    });
}

void MyGameServices::OnSignInStatus(SignInStatus status) {
    // A repeated answer is ignored, so a late Success cannot undo an earlier refusal.
    if (signInAnswered) return;
    signInAnswered = true;
    signedIn = status == SignInStatus::Success;
}

}  // namespace game
