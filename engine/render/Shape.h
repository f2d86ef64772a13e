#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The flat shapes the engine draws; every picture in the game is made of these.
enum class ShapeKind { Rect, RoundedRect, Ellipse, Triangle, Star, Spikes, RectOutline, EllipseOutline, Polygon };

/// One shape in a picture, in the picture's own units (the unit square centred on the picture's
/// middle is its full size): `center` and `size` are fractions of the picture's size. Where the
/// picture sits relative to its object is the sprite's pivot, not the shape's business.
struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    Vector2 center{0.0f, 0.0f};
    Vector2 size{1.0f, 1.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float cornerRadius = 0.0f;    ///< RoundedRect: fraction of the smaller side
    int count = 5;                ///< Star points, Spikes teeth
    float innerRatio = 0.5f;      ///< Star inner radius, as a fraction of the outer
    float thickness = 0.1f;       ///< outlines: fraction of the smaller side
    float rotation = 0.0f;        ///< degrees, about the shape's centre
    std::vector<Vector2> points;  ///< Polygon: convex outline, fractions of the picture's size
};

/// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    /// Applies the map to a point.
    [[nodiscard]] Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This map after another (first `inner`, then this).
    [[nodiscard]] Affine2D Then(const Affine2D& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    /// Translation, rotation (degrees) and scale.
    [[nodiscard]] static Affine2D Trs(Vector2 t, float degrees, Vector2 s) {
        const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

/// Blends a colour towards its grey value (0 = own colour, 1 = fully grey).
[[nodiscard]] Color ApplyGrayscale(Color c, float amount);

}  // namespace engine
