#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The loading scene: waits a fixed time, then opens the menu.
class LoadingScreen : public engine::Component {
public:
    float loadingTime = 1.5f;  ///< seconds of game time the loading scene is shown
    /// Seconds of that time the platform already showed a loading screen of its own before the game
    /// ran (the web page's download cover); the scene waits only for the rest.
    float shownBefore = 0.0f;

    /// Seconds of the loading time gone so far, for the progress indication.
    [[nodiscard]] float Elapsed() const { return elapsed + shownBefore; }

private:
    void Start() override;
    void Update() override { elapsed += engine().DeltaTime(); }
    engine::Routine OpenMenuAfterWait();

    float elapsed = 0.0f;
};

}  // namespace game
