#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr int kEllipseSegments = 40;
constexpr int kCornerSegments = 8;
constexpr int kCornerPoints = 4 * (kCornerSegments + 1);
constexpr int kMaxTabledStarPoints = 32;

struct CosSin {
    float cs;
    float sn;
};

// The angles every ellipse and rounded corner uses, worked out once with the same expressions
// (and so the same values) as a tessellation that computes them each time.
const std::array<CosSin, kEllipseSegments>& EllipseAngles() {
    static const std::array<CosSin, kEllipseSegments> table = [] {
        std::array<CosSin, kEllipseSegments> t{};
        for (int i = 0; i < kEllipseSegments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kEllipseSegments);
            t[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    return table;
}

const std::array<CosSin, kCornerPoints>& CornerAngles() {
    static const std::array<CosSin, kCornerPoints> table = [] {
        std::array<CosSin, kCornerPoints> t{};
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i <= kCornerSegments; ++i) {
                const float a = (static_cast<float>(k) + static_cast<float>(i) / kCornerSegments) * 0.5f * kPi;
                t[static_cast<size_t>(k * (kCornerSegments + 1) + i)] = {std::cos(a), std::sin(a)};
            }
        }
        return t;
    }();
    return table;
}

CosSin StarAngle(int points, int i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
    return {std::cos(a), std::sin(a)};
}

// Stars of up to kMaxTabledStarPoints points get their angles from a table made on first use.
const std::vector<CosSin>& StarAngles(int points) {
    static std::array<std::vector<CosSin>, kMaxTabledStarPoints + 1> tables;
    std::vector<CosSin>& t = tables[static_cast<size_t>(points)];
    if (t.empty()) {
        for (int i = 0; i < points * 2; ++i) t.push_back(StarAngle(points, i));
    }
    return t;
}

void EllipseOutline(std::vector<Vector2>& out, Vector2 c, Vector2 r) {
    for (const CosSin& u : EllipseAngles()) out.push_back({c.x + r.x * u.cs, c.y + r.y * u.sn});
}

void RoundedRectOutline(std::vector<Vector2>& out, Vector2 c, Vector2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    const Vector2 corners[4] = {{c.x + half.x - radius, c.y + half.y - radius},
                                {c.x - half.x + radius, c.y + half.y - radius},
                                {c.x - half.x + radius, c.y - half.y + radius},
                                {c.x + half.x - radius, c.y - half.y + radius}};
    const auto& angles = CornerAngles();
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            const CosSin& u = angles[static_cast<size_t>(k * (kCornerSegments + 1) + i)];
            out.push_back({corners[k].x + radius * u.cs, corners[k].y + radius * u.sn});
        }
    }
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

void ShapeMesh::Build(const Shape& s, Vector2 pictureSize) {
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
            RoundedRectOutline(points, c, half, s.cornerRadius * minSide);
            break;
        case ShapeKind::Ellipse:
            EllipseOutline(points, c, half);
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
            for (const CosSin& u : EllipseAngles()) {
                points.push_back({c.x + half.x * u.cs, c.y + half.y * u.sn});
                points.push_back({c.x + in.x * u.cs, c.y + in.y * u.sn});
            }
            Strip(*this, kEllipseSegments);
            return;
        }
        case ShapeKind::Polygon:
            for (Vector2 p : s.points) points.push_back({p.x * pictureSize.x, p.y * pictureSize.y});
            break;
    }
    Fan(*this);
}

}  // namespace engine
