#pragma once

#include "game/look/SpriteGrayscale.h"

namespace game {

/// Greys out a UI image, like SpriteGrayscale with the UI's material.
class UIGrayscale : public SpriteGrayscale {
protected:
    [[nodiscard]] std::string_view MaterialName() const override { return "ui-grayscale"; }
};

}  // namespace game
