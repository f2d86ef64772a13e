#pragma once

#include "game/look/UIEffectBase.h"

namespace game {

/// Greys out a sprite drawn in the scene: 0 shows its own colours, 1 shows it fully grey.
class SpriteGrayscale : public UIEffectBase {
public:
    float grayscale = 0.0f;  ///< 0..1, set by code to grey out (1) or restore (0)

protected:
    [[nodiscard]] std::string_view MaterialName() const override { return "sprite-grayscale"; }
    void UpdateMaterialParams(engine::Material& mat) override;
};

}  // namespace game
