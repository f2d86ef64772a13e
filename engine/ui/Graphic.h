#pragma once

#include "engine/core/Component.h"
#include "engine/core/IHasColor.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Shape.h"

namespace engine {

class IRenderer;
class ShapeBatch;
class RectTransform;
class Transform;

/// What a graphic draws with during a canvas pass.
struct UiDrawContext {
    IRenderer* renderer = nullptr;  ///< the frame's renderer
    ShapeBatch* batch = nullptr;    ///< shapes waiting to be drawn; flush it before drawing text
    float screenHeight = 0.0f;      ///< pixels, to turn bottom-left positions into top-left ones
};

/// Base of everything a canvas draws (images, texts): a colour, a hit flag, and a tint that
/// widgets set (button states) without touching the colour that fades animate.
class Graphic : public Component, public IHasColor {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< the graphic's colour
    bool raycastTarget = true;            ///< whether pointer presses can land on it

    /// The colour (without the widget tint).
    [[nodiscard]] Color GetColor() const override { return color; }
    /// Sets the colour.
    void SetColor(Color c) override { color = c; }
    /// The widget tint multiplied into the colour when drawing.
    [[nodiscard]] Color Tint() const { return tint_; }
    /// Sets the widget tint.
    void SetTint(Color tint) { tint_ = tint; }
    /// The colour drawn: colour times tint.
    [[nodiscard]] Color DrawColor() const { return color * tint_; }
    /// The rect of this object (added at Awake when missing).
    [[nodiscard]] RectTransform* rectTransform() const;
    /// Draws the graphic; `localRect` is its rect in local units, already laid out.
    virtual void Draw(UiDrawContext& context, const engine::Rect& localRect) = 0;

    /// The map from an object's local units to top-left screen pixels (its world placement, y flipped).
    [[nodiscard]] static Affine2D LocalToScreen(const Transform& transform, float screenHeight);

protected:
    void Awake() override;

private:
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
    mutable Ref<RectTransform> rect_;
};

}  // namespace engine
