#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/ads/IBannerView.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

/// The banner strip of the local ad network, on its own canvas: a quiet dark card with an "Ad"
/// badge and "Your ad here", at the top or bottom edge. It has no click action, so presses pass
/// through it. Built hidden, when added.
class LocalAdBanner final : public engine::Component {
public:
    /// Shows the strip at a size (density-independent pixels) and edge.
    void Display(AdSize size, AdPosition position);
    /// Hides the strip.
    void Conceal();
    /// Whether the strip is on screen.
    [[nodiscard]] bool IsDisplayed() const;
    /// The strip's rectangle (null once it is gone).
    [[nodiscard]] engine::RectTransform* StripRect() const { return strip_.Get(); }

protected:
    void Awake() override;

private:
    void Build();

    engine::Ref<engine::GameObject> stripObj_;
    engine::Ref<engine::RectTransform> strip_;
};

}  // namespace game
