#pragma once

#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

namespace game {

class LoadingScreen;

/// Fills the loading bar as the loading wait runs out.
class LoadingProgress : public engine::Component {
public:
    engine::Ref<LoadingScreen> screen;        ///< whose wait is shown
    engine::Ref<engine::RectTransform> fill;  ///< stretched from the left up to the progress

private:
    void Update() override;
};

}  // namespace game
