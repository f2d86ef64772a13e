#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Something drawn with a colour (sprite renderers, UI images, texts), so tweens can fade it.
class IHasColor {
public:
    virtual ~IHasColor() = default;
    /// The current colour.
    [[nodiscard]] virtual Color GetColor() const = 0;
    /// Sets the colour.
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
