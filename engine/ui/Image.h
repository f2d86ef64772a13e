#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Shape.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A picture stretched over its rect: the sprite's shapes, or a plain rectangle without one,
/// tinted by the colour. The material's "_Grayscale" greys it; a material named "ui-round-bg"
/// draws a rounded rectangle instead (see kRoundBackground).
class Image final : public Graphic {
public:
    /// Pixels per sprite unit for the preferred size.
    static constexpr float kPixelsPerUnit = 100.0f;
    /// The material name that draws a rounded background. Its "_BgWidth"/"_BgHeight" give the
    /// size the "_Radius" (pixels, default a fifth of the smaller side) is meant for; the corners
    /// stretch with the rect in proportion to it, so whoever resizes the rect updates them to
    /// keep the corners round.
    static inline const Name kRoundBackground{"ui-round-bg"};
    static inline const Name kBgWidth{"_BgWidth"};    ///< round background design width
    static inline const Name kBgHeight{"_BgHeight"};  ///< round background design height
    static inline const Name kRadius{"_Radius"};      ///< round background corner radius

    std::shared_ptr<const Sprite> sprite;  ///< the picture, or null for a plain rectangle
    std::shared_ptr<Material> material;    ///< this image's own parameters, or null

    /// The sprite's width in pixels (0 without a sprite).
    [[nodiscard]] float PreferredWidth() const { return sprite ? sprite->size.x * kPixelsPerUnit : 0.0f; }
    /// The sprite's height in pixels (0 without a sprite).
    [[nodiscard]] float PreferredHeight() const { return sprite ? sprite->size.y * kPixelsPerUnit : 0.0f; }
    /// How grey the material asks the image to be, 0..1.
    [[nodiscard]] float Grayscale() const;

    /// Adds the image's shapes to the batch.
    void Draw(UiDrawContext& context, const engine::Rect& localRect) override;

private:
    /// Adds the plain or rounded rectangle in `shape_`, its mesh remade only when its shape or size changed.
    void AddOwnShape(ShapeBatch& batch, Vector2 pictureSize, const Affine2D& toScreen, Color tint, float grey);

    Shape shape_;  // reused for the plain and rounded rectangles
    ShapeMesh mesh_;
    Shape meshShape_;          // what mesh_ was made from
    Vector2 meshSize_{};       // and at which size
    float meshDetail_ = 0.0f;  // and detail
    bool meshValid_ = false;
};

}  // namespace engine
