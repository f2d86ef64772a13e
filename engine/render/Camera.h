#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/Shape.h"

namespace engine {

/// An orthographic camera looking straight along +z at the world. Its position is its object's
/// world position (rotation is ignored, so shaking means moving the object's local position).
/// Screen points are pixels with the origin at the bottom left; the screen is the engine's. It draws on
/// the whole screen; its view, what the game plays in, is the part the engine's viewport shows.
class Camera final : public Component {
public:
    float orthographicSize = 5.0f;                     ///< half the visible height, world units
    Color backgroundColor = Color::FromHex(0x1B1F2E);  ///< the clear colour when this camera draws
    bool isMain = true;                                ///< candidate for Main()

    /// The first active, enabled camera flagged isMain in the current engine, or null.
    [[nodiscard]] static Camera* Main();

    /// Screen width over height (1 when the screen has no height).
    [[nodiscard]] float Aspect() const;
    /// Screen pixels (bottom-left origin) to world; the result's z is the camera's z plus the input z.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screenPx) const;
    /// World to screen pixels (bottom-left origin); the result's z is the depth in front of the camera.
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The ray through a screen point: from its world point straight along +z.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screenPx) const;
    /// The world rectangle the engine's viewport shows: the view, which is all the screen shows unless
    /// the viewport is a column of a wider screen.
    [[nodiscard]] Rect ViewRect() const;
    /// The size in world units of the view the viewport shows (ViewRect's, made positive): the whole screen's, or
    /// the column's of a wider screen. Asked several times a frame, it is worked out again only once the camera
    /// moved or zoomed, or the viewport changed.
    [[nodiscard]] Vector2 ScreenSizeInWorld() const;

    /// The visible world rectangle on a whole surface of the given pixel size.
    [[nodiscard]] Rect ViewRectFor(int width, int height) const;
    /// World units to top-left surface pixels, for a surface of the given pixel size.
    [[nodiscard]] Affine2D WorldToSurface(int width, int height) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Pixels per world unit on a surface this many pixels high.
    [[nodiscard]] float PixelsPerUnit(int height) const;

    // ScreenSizeInWorld() and the state it was worked out from.
    struct ScreenSizeCache {
        uint32_t worldVersion = 0;  // the transform's; 0 is never a computed one
        uint32_t orthographicBits = 0;
        Rect viewport;
        Vector2 size;
    };
    mutable ScreenSizeCache screenSize_;
};

}  // namespace engine
