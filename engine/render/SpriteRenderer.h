#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/IHasColor.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Shape.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Draws a sprite at its object's world placement, tinted, in sorting order.
class SpriteRenderer final : public Component, public IHasColor {
public:
    std::shared_ptr<const Sprite> sprite;  ///< the picture; nothing is drawn without one
    Color color{};                         ///< tint multiplied into every layer
    int sortingOrder = 0;                  ///< higher draws later (on top)
    std::optional<Vector2> drawSize;       ///< drawn size in place of the sprite's own (ropes stretch this way)
    bool flipX = false;                    ///< mirrors the picture about its pivot
    std::shared_ptr<Material> material;    ///< this renderer's own parameters, or null

    /// A renderer with no sprite yet.
    SpriteRenderer() = default;
    /// A renderer of a sprite.
    explicit SpriteRenderer(std::shared_ptr<const Sprite> picture, int order = 0)
        : sprite(std::move(picture)), sortingOrder(order) {}

    /// The tint.
    [[nodiscard]] Color GetColor() const override { return color; }
    /// Sets the tint (fade tweens and animation colour tracks go through this).
    void SetColor(Color c) override { color = c; }

    /// drawSize when set, else the sprite's size, else zero.
    [[nodiscard]] Vector2 DrawnSize() const;
    /// The axis-aligned world box around the drawn rectangle (zero size at the object without a sprite).
    [[nodiscard]] Bounds WorldBounds() const;
    /// Picture units (origin at the picture's middle, drawn-size units) to world units.
    [[nodiscard]] Affine2D PictureToWorld() const;
    /// How grey the material asks the picture to be, 0..1.
    [[nodiscard]] float Grayscale() const;
    /// Among renderers of one sorting order, a greater value draws later (above); set when enabled.
    [[nodiscard]] uint64_t DrawOrder() const { return registryOrder_; }

private:
    friend class RenderSystem;

    /// Where the picture was last placed, and what that was worked out from.
    struct Placement {
        bool valid = false;
        bool flipX = false;
        uint32_t version = 0;  // the transform's world version
        const Sprite* sprite = nullptr;
        Vector2 drawn;
        Affine2D pictureToWorld;
        Bounds bounds;
    };

    void OnEnable() override;
    void OnDisable() override;
    /// The placement for the transform and settings as they are now (worked out again only after a change).
    [[nodiscard]] const Placement& CurrentPlacement() const;
    [[nodiscard]] Affine2D ComputePictureToWorld() const;
    [[nodiscard]] Bounds ComputeWorldBounds(const Affine2D& pictureToWorld) const;

    mutable Placement placement_;
    int registrySlot_ = -1;       // position in the render system's list while registered
    uint64_t registryOrder_ = 0;  // ties in sortingOrder draw in this order
};

/// The world placement of an object's transform as a 2D affine map.
[[nodiscard]] Affine2D WorldAffine(const Transform& transform);

}  // namespace engine
