/*
 * Runs the title screen: on start it reopens the game-modes popup if a mode was left behind,
 * starts the music once, and places the play button over a world decoration, which Update then
 * repeats each frame. A routine begun at the same time keeps the leaderboard button off until
 * sign-in is seen.
 */
#include "game/ui/MainMenuScreen.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameModeController.h"
#include "game/services/MyAudioManager.h"
#include "game/services/MyGameServices.h"
#include "game/ui/PopupGameModes.h"
#include "game/util/MyUtils.h"

namespace game {

namespace {

bool IsSignedIn() {
    const MyGameServices* services = MyGameServices::Instance.Get();
    return services != nullptr && services->SignedIn();
}

}  // namespace

void MainMenuScreen::Start() {
    if (GameModeController::CurrentNavMode != NavGameMode::None) {
        PopupGameModes::OpenPopup(GameModeController::CurrentNavMode);
    }
    // The flag is static, so a menu created later does not start the music again. It is set only
    // when an audio manager was found, which leaves the start to a later menu otherwise.
    if (!playingBgMusic) {
        if (MyAudioManager* audio = MyAudioManager::Instance.Get()) {
            audio->PlayMusic(AudioKey::BACKGROUND_MUSIC);
            playingBgMusic = true;
        }
    }
    PlacePlayButton();
    StartRoutine(EnableLeaderboardWhenSignedIn());
}

void MainMenuScreen::PlacePlayButton() {
    engine::GameObject* decoration = objRopeCircle.Get();
    engine::Camera* cam = mainCam.Get();
    engine::RectTransform* play = btnPlay.Get();
    if (decoration == nullptr || cam == nullptr || play == nullptr) return;
    const engine::Vector3 screen = cam->WorldToScreenPoint(decoration->transform().Position());
    // The button's world scale is the canvas scale: screen pixels over reference units. The button is moved
    // by what still lies between its centre and the decoration, whatever its anchors and parents.
    const float scale = play->transform().LossyScale().x;
    // Dividing by a zero scale would give an unusable position; the next Update tries again.
    if (scale == 0.0f) return;
    const engine::Vector2 center = play->WorldCenter().XY();
    const float dx = screen.x - center.x, dy = screen.y - center.y;
    if (std::fabs(dx) < 0.25f && std::fabs(dy) < 0.25f) return;  // most frames: nothing moved
    const engine::Vector2 at = play->anchoredPosition;
    // The gap is in screen pixels, the anchored position in canvas units: at scale 2, a gap of 30
    // pixels moves the button by 15 units. The shift is added to the present position, so once the
    // button sits right the gap is near zero.
    play->SetAnchoredPosition({at.x + dx / scale, at.y + dy / scale});
}

void MainMenuScreen::Update() {
    PlacePlayButton();
}

engine::Routine MainMenuScreen::EnableLeaderboardWhenSignedIn() {
    if (engine::Button* lb = btnLb.Get()) MyUtils::SetBtnActive(*lb, false);
    co_await engine::WaitUntil{[] { return IsSignedIn(); }};
    // The button is looked up again because it may have gone during the wait.
    if (engine::Button* lb = btnLb.Get()) MyUtils::SetBtnActive(*lb, true);
}

void MainMenuScreen::OnBtnClicked_play() {
    PopupGameModes::OpenPopup(NavGameMode::None);
}

void MainMenuScreen::OnBtnClicked_leaderboard() {
    // The routine enables the button once and ends, so a sign-out after that is caught here.
    // Passing this check also proves that Instance is not null for the call below.
    if (!IsSignedIn()) return;
    MyGameServices::Instance->ShowLeaderboard();
}

void MainMenuScreen::OnBtnClicked_policy() {
    engine().OpenUrl(PrivacyUrl());
}

std::string MainMenuScreen::PrivacyUrl() const {
    const engine::SettingsStore* settings = engine().Settings();
    if (settings == nullptr) return std::string(DEFAULT_PRIVACY_URL);
    std::string url = settings->GetString(SETTING_PRIVACY_URL, DEFAULT_PRIVACY_URL);
    return url.empty() ? std::string(DEFAULT_PRIVACY_URL) : url;  // an emptied setting must not open nothing
}

}  // namespace game
