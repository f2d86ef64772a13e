#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

/// The menu scene's title screen: a play button placed over a decoration of the scene, a
/// leaderboard button usable once the player is signed in, and a privacy-policy button. On a
/// return from a game it reopens the game-modes popup on the tab of the mode just played.
class MainMenuScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> objRopeCircle;  ///< the decoration in the world the play button sits over
    engine::Ref<engine::Camera> mainCam;            ///< the camera showing the decoration
    engine::Ref<engine::RectTransform> btnPlay;     ///< the play button, anchored at the canvas's lower left corner
    engine::Ref<engine::Button> btnLb;              ///< the leaderboard button

    /// The settings key of the privacy-policy page's address.
    static constexpr std::string_view SETTING_PRIVACY_URL = "SETTING_PRIVACY_URL";
    /// The address used while the setting holds none.
    static constexpr std::string_view DEFAULT_PRIVACY_URL = "https://upbounce.example/privacy";

    /// Play: opens the game-modes popup on the normal tab.
    void OnBtnClicked_play();
    /// Leaderboard: opens the leaderboard screen when signed in; otherwise nothing.
    void OnBtnClicked_leaderboard();
    /// Privacy policy: opens the policy page with the system's handler for web addresses.
    void OnBtnClicked_policy();

    /// The privacy-policy page's address from the settings store, or the default.
    [[nodiscard]] std::string PrivacyUrl() const;
    /// Whether the menu has started the background music in this run of the game.
    [[nodiscard]] static bool PlayingBgMusic() { return playingBgMusic; }
    /// Forgets that the music was started, as at a fresh start of the game (for tests that start the game anew).
    static void ResetPlayingBgMusic() { playingBgMusic = false; }

private:
    void Start() override;
    /// Keeps the button over the decoration: the camera of a tablet is moved after the menu starts, and the
    /// screen may change size while the menu shows.
    void Update() override;
    void PlacePlayButton();
    engine::Routine EnableLeaderboardWhenSignedIn();

    static inline constinit thread_local bool playingBgMusic = false;
};

}  // namespace game
