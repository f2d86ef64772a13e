#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/compat/BitCast.h"

namespace engine {

namespace {

// Full detail: what a large ellipse or rounded corner is drawn with.
constexpr int kEllipseSegments = 40;
constexpr int kCornerSegments = 8;
// A curve drawn small needs fewer segments: each chord may fall this many pixels inside it.
constexpr float kMaxChordErrorPx = 0.25f;
constexpr int kMinEllipseSegments = 8;
constexpr int kMaxTabledStarPoints = 32;

struct CosSin {
    float cs;
    float sn;
};

// Segments a curve of `radiusPx` needs over `turns` quarter turns so no chord falls more than
// kMaxChordErrorPx inside it, rounded up to a multiple of `step` and kept within [least, most].
int SegmentsFor(float radiusPx, int quarterTurns, int least, int most, int step) {
    if (!(radiusPx > kMaxChordErrorPx)) return least;  // smaller than the error allowed (or not a number)
    const float half = std::acos(1.0f - kMaxChordErrorPx / radiusPx);  // half the angle one chord may span
    const float needed = static_cast<float>(quarterTurns) * 0.25f * kPi / half;
    if (!(needed < static_cast<float>(most))) return most;
    const int n = static_cast<int>(std::ceil(needed));
    return std::max(least, (n + step - 1) / step * step);
}

CosSin StarAngle(int points, int i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
    return {std::cos(a), std::sin(a)};
}

// The angles of ellipses of every segment count, of rounded corners of every count and of stars of up to
// kMaxTabledStarPoints points, worked out with the same expressions (and so, at full detail, the same values) as a
// tessellation that computes them each time. Made once, when the first shape is tessellated on any thread.
struct AngleTables {
    std::array<std::vector<CosSin>, kEllipseSegments + 1> ellipses;
    std::array<std::vector<CosSin>, kCornerSegments + 1> corners;
    std::array<std::vector<CosSin>, kMaxTabledStarPoints + 1> stars;

    AngleTables() {
        for (int n = 1; n <= kEllipseSegments; ++n) {
            for (int i = 0; i < n; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
                ellipses[static_cast<size_t>(n)].push_back({std::cos(a), std::sin(a)});
            }
        }
        for (int m = 1; m <= kCornerSegments; ++m) {
            for (int k = 0; k < 4; ++k) {
                for (int i = 0; i <= m; ++i) {
                    const float a =
                        (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(m)) * 0.5f * kPi;
                    corners[static_cast<size_t>(m)].push_back({std::cos(a), std::sin(a)});
                }
            }
        }
        for (int points = 1; points <= kMaxTabledStarPoints; ++points) {
            for (int i = 0; i < points * 2; ++i) stars[static_cast<size_t>(points)].push_back(StarAngle(points, i));
        }
    }
};

const AngleTables& Angles() {
    static const AngleTables tables;
    return tables;
}

const std::vector<CosSin>& EllipseAngles(int n) {
    return Angles().ellipses[static_cast<size_t>(n)];
}

const std::vector<CosSin>& CornerAngles(int m) {
    return Angles().corners[static_cast<size_t>(m)];
}

const std::vector<CosSin>& StarAngles(int points) {
    return Angles().stars[static_cast<size_t>(points)];
}

void EllipseOutline(std::vector<Vector2>& out, Vector2 c, Vector2 r, int n) {
    for (const CosSin& u : EllipseAngles(n)) out.push_back({c.x + r.x * u.cs, c.y + r.y * u.sn});
}

void RoundedRectOutline(std::vector<Vector2>& out, Vector2 c, Vector2 half, float radius, float pixelsPerUnit) {
    radius = std::min({radius, half.x, half.y});
    const int m =
        pixelsPerUnit > 0.0f ? SegmentsFor(radius * pixelsPerUnit, 1, 1, kCornerSegments, 1) : kCornerSegments;
    const Vector2 corners[4] = {{c.x + half.x - radius, c.y + half.y - radius},
                                {c.x - half.x + radius, c.y + half.y - radius},
                                {c.x - half.x + radius, c.y - half.y + radius},
                                {c.x + half.x - radius, c.y - half.y + radius}};
    const auto& angles = CornerAngles(m);
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= m; ++i) {
            const CosSin& u = angles[static_cast<size_t>(k * (m + 1) + i)];
            out.push_back({corners[k].x + radius * u.cs, corners[k].y + radius * u.sn});
        }
    }
}

int EllipseSegments(Vector2 radii, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0.0f)) return kEllipseSegments;
    return SegmentsFor(std::max(radii.x, radii.y) * pixelsPerUnit, 4, kMinEllipseSegments, kEllipseSegments, 4);
}

// Triangles fanning from the first point of a convex outline.
void Fan(ShapeMesh& mesh) {
    const int n = static_cast<int>(mesh.points.size());
    if (n < 3) {
        mesh.points.clear();
        return;
    }
    for (int i = 1; i + 1 < n; ++i) mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
}

// A closed band of n quads between an outer and an inner outline whose points were pushed in
// turns (outer, inner, outer, ...).
void Strip(ShapeMesh& mesh, int n) {
    for (int i = 0; i < n; ++i) {
        const int o0 = 2 * i, i0 = o0 + 1;
        const int o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
        mesh.indices.insert(mesh.indices.end(), {o0, i0, o1, o1, i0, i1});
    }
}

}  // namespace

void ShapeMesh::Build(const Shape& s, Vector2 pictureSize, float pixelsPerUnit) {
    points.clear();
    indices.clear();
    // Work in picture units scaled to the picture's size; placing the points comes later.
    const Vector2 c{s.center.x * pictureSize.x, s.center.y * pictureSize.y};
    const Vector2 half{s.size.x * pictureSize.x * 0.5f, s.size.y * pictureSize.y * 0.5f};
    const float minSide = std::min(half.x, half.y) * 2.0f;
    // The shape's own rotation turns it about its centre before the picture is placed.
    local = s.rotation != 0.0f ? Affine2D::Trs(c, s.rotation, {1, 1}).Then(Affine2D::Trs(-c, 0, {1, 1})) : Affine2D{};
    switch (s.kind) {
        case ShapeKind::Rect:
            points.insert(points.end(), {{c.x - half.x, c.y - half.y},
                                         {c.x + half.x, c.y - half.y},
                                         {c.x + half.x, c.y + half.y},
                                         {c.x - half.x, c.y + half.y}});
            break;
        case ShapeKind::RoundedRect:
            RoundedRectOutline(points, c, half, s.cornerRadius * minSide, pixelsPerUnit);
            break;
        case ShapeKind::Ellipse:
            EllipseOutline(points, c, half, EllipseSegments(half, pixelsPerUnit));
            break;
        case ShapeKind::Triangle:
            points.insert(points.end(),
                          {{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y - half.y}, {c.x, c.y + half.y}});
            break;
        case ShapeKind::Star: {
            const int count = std::max(3, s.count);
            // A star is not convex: fan from its centre instead of its first point.
            points.push_back(c);
            for (int i = 0; i < count * 2; ++i) {
                const CosSin u =
                    count <= kMaxTabledStarPoints ? StarAngles(count)[static_cast<size_t>(i)] : StarAngle(count, i);
                const float k = (i % 2 == 0) ? 1.0f : s.innerRatio;
                points.push_back({c.x + half.x * k * u.cs, c.y + half.y * k * u.sn});
            }
            points.push_back(points[1]);
            break;
        }
        case ShapeKind::Spikes: {
            const int teeth = std::max(1, s.count);
            const float w = half.x * 2.0f / static_cast<float>(teeth);
            for (int i = 0; i < teeth; ++i) {
                const float x0 = c.x - half.x + w * static_cast<float>(i);
                const int v = static_cast<int>(points.size());
                points.insert(points.end(),
                              {{x0, c.y - half.y}, {x0 + w, c.y - half.y}, {x0 + w * 0.5f, c.y + half.y}});
                indices.insert(indices.end(), {v, v + 1, v + 2});
            }
            return;
        }
        case ShapeKind::RectOutline: {
            const float t = s.thickness * minSide;
            points.insert(points.end(), {{c.x - half.x, c.y - half.y},
                                         {c.x - half.x + t, c.y - half.y + t},
                                         {c.x + half.x, c.y - half.y},
                                         {c.x + half.x - t, c.y - half.y + t},
                                         {c.x + half.x, c.y + half.y},
                                         {c.x + half.x - t, c.y + half.y - t},
                                         {c.x - half.x, c.y + half.y},
                                         {c.x - half.x + t, c.y + half.y - t}});
            Strip(*this, 4);
            return;
        }
        case ShapeKind::EllipseOutline: {
            const float t = s.thickness * minSide;
            const Vector2 in{std::max(0.0f, half.x - t), std::max(0.0f, half.y - t)};
            const int n = EllipseSegments(half, pixelsPerUnit);
            for (const CosSin& u : EllipseAngles(n)) {
                points.push_back({c.x + half.x * u.cs, c.y + half.y * u.sn});
                points.push_back({c.x + in.x * u.cs, c.y + in.y * u.sn});
            }
            Strip(*this, n);
            return;
        }
        case ShapeKind::Polygon:
            for (Vector2 p : s.points) points.push_back({p.x * pictureSize.x, p.y * pictureSize.y});
            break;
    }
    Fan(*this);
}

float ShapeMesh::ScaleOf(const Affine2D& m) {
    return std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d));
}

float ShapeMesh::DetailFor(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) return 0.0f;  // unknown: full detail
    // Every picture drawn asks, and a frame's pictures share a few scales: the last answers are
    // kept (the two library calls cost more than the rest of a sprite's placement).
    struct Answer {
        uint32_t scaleBits = 0;  // 0.0f, never asked: it returns above
        float detail = 0.0f;
    };
    static constinit thread_local Answer answers[4];
    static constinit thread_local uint32_t next = 0;
    const auto bits = compat::BitCast<uint32_t>(pixelsPerUnit);
    for (const Answer& a : answers) {
        if (a.scaleBits == bits) return a.detail;
    }
    const float detail = std::exp2(std::ceil(std::log2(pixelsPerUnit)));
    answers[next] = {bits, detail};
    next = (next + 1) % 4;
    return detail;
}

}  // namespace engine
