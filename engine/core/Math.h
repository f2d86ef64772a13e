#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// Degrees-to-radians and back, for the z-only rotations the engine uses.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

/// A 2D vector in world units or pixels.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    /// Euclidean length.
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
    /// Squared length, for comparisons without a square root.
    [[nodiscard]] constexpr float SqrLength() const { return x * x + y * y; }
    /// Distance between two points.
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
};

/// A 3D vector; the engine's world is 2D with a depth coordinate for ordering.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    /// Component-wise product.
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// The x and y components.
    [[nodiscard]] constexpr Vector2 XY() const { return {x, y}; }
    /// Euclidean length.
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length.
    [[nodiscard]] constexpr float SqrLength() const { return x * x + y * y + z * z; }
    /// Equality within the engine's tolerance (squared distance below 1e-10).
    [[nodiscard]] static constexpr bool ApproxEqual(Vector3 a, Vector3 b) { return (a - b).SqrLength() < 1e-10f; }
    /// A vector of ones.
    [[nodiscard]] static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

/// An RGBA colour, components in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    /// Colour from 0-255 channels.
    [[nodiscard]] static constexpr Color FromRgb(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    /// Colour from a 0xRRGGBB value.
    [[nodiscard]] static constexpr Color FromHex(uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    /// The same colour with another alpha.
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Component-wise product (tinting).
    [[nodiscard]] constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    /// Linear blend from a to b by t.
    [[nodiscard]] static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

/// An axis-aligned box given by centre and size; zero size means empty.
struct Bounds {
    Vector3 center;
    Vector3 size;

    /// Half the size.
    [[nodiscard]] constexpr Vector3 Extents() const { return size * 0.5f; }
    /// The minimum corner.
    [[nodiscard]] constexpr Vector3 Min() const { return center - Extents(); }
    /// The maximum corner.
    [[nodiscard]] constexpr Vector3 Max() const { return center + Extents(); }
    /// Bounds from two corners.
    [[nodiscard]] static constexpr Bounds FromMinMax(Vector3 mn, Vector3 mx) { return {(mn + mx) * 0.5f, mx - mn}; }
    /// Grows this box to enclose another.
    void Encapsulate(const Bounds& o) {
        const Vector3 mn = Min(), mx = Max(), omn = o.Min(), omx = o.Max();
        *this = FromMinMax({std::fmin(mn.x, omn.x), std::fmin(mn.y, omn.y), std::fmin(mn.z, omn.z)},
                           {std::fmax(mx.x, omx.x), std::fmax(mx.y, omx.y), std::fmax(mx.z, omx.z)});
    }
};

/// A rectangle by its minimum corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// Whether a point lies inside (edges inclusive).
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

/// Clamps v to [lo, hi].
[[nodiscard]] constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// Clamps v to [0, 1].
[[nodiscard]] constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
/// Linear interpolation, unclamped.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
/// The signed shortest turn from a to b in degrees, in (-180, 180].
[[nodiscard]] inline float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace engine
