#include "engine/render/ShapeBatch.h"

#include <algorithm>

namespace engine {

Color ApplyGrayscale(Color c, float amount) {
    if (amount <= 0.0f) return c;
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const float t = Clamp01(amount);
    return {Lerp(c.r, grey, t), Lerp(c.g, grey, t), Lerp(c.b, grey, t), c.a};
}

namespace {

constexpr int kEllipseSegments = 40;
constexpr int kCornerSegments = 8;

void EllipseOutline(std::vector<Vector2>& out, Vector2 c, Vector2 r, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
    }
}

void RoundedRectOutline(std::vector<Vector2>& out, Vector2 c, Vector2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    const Vector2 corners[4] = {{c.x + half.x - radius, c.y + half.y - radius},
                                {c.x - half.x + radius, c.y + half.y - radius},
                                {c.x - half.x + radius, c.y - half.y + radius},
                                {c.x + half.x - radius, c.y - half.y + radius}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            const float a = (static_cast<float>(k) + static_cast<float>(i) / kCornerSegments) * 0.5f * kPi;
            out.push_back({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)});
        }
    }
}

}  // namespace

int ShapeBatch::AddVertex(Vector2 p, Color c) {
    vertices_.push_back({p, c});
    return static_cast<int>(vertices_.size() - 1);
}

void ShapeBatch::AddFan(const std::vector<Vector2>& outline, Color c) {
    if (outline.size() < 3) return;
    const int first = AddVertex(outline[0], c);
    for (size_t i = 1; i < outline.size(); ++i) AddVertex(outline[i], c);
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        indices_.push_back(first);
        indices_.push_back(first + static_cast<int>(i));
        indices_.push_back(first + static_cast<int>(i) + 1);
    }
}

void ShapeBatch::AddStrip(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, Color c) {
    const size_t n = std::min(outer.size(), inner.size());
    if (n < 3) return;
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        AddVertex(outer[i], c);
        AddVertex(inner[i], c);
    }
    for (size_t i = 0; i < n; ++i) {
        const int o0 = base + static_cast<int>(2 * i), i0 = o0 + 1;
        const int o1 = base + static_cast<int>(2 * ((i + 1) % n)), i1 = o1 + 1;
        indices_.insert(indices_.end(), {o0, i0, o1, o1, i0, i1});
    }
}

void ShapeBatch::Add(const Shape& s, Vector2 pictureSize, const Affine2D& toScreen, Color tint, float grayscale) {
    const Color color = ApplyGrayscale(s.color * tint, grayscale);
    if (color.a <= 0.0f) return;
    // Work in picture units scaled to the picture's size, then map every point to the screen.
    const Vector2 c{s.center.x * pictureSize.x, s.center.y * pictureSize.y};
    const Vector2 half{s.size.x * pictureSize.x * 0.5f, s.size.y * pictureSize.y * 0.5f};
    const float minSide = std::min(half.x, half.y) * 2.0f;
    // The shape's own rotation turns it about its centre before the picture is placed.
    const Affine2D local =
        s.rotation != 0.0f ? Affine2D::Trs(c, s.rotation, {1, 1}).Then(Affine2D::Trs(-c, 0, {1, 1})) : Affine2D{};
    const Affine2D m = toScreen.Then(local);
    outline_.clear();
    inner_.clear();
    switch (s.kind) {
        case ShapeKind::Rect:
            outline_.insert(outline_.end(), {{c.x - half.x, c.y - half.y},
                                             {c.x + half.x, c.y - half.y},
                                             {c.x + half.x, c.y + half.y},
                                             {c.x - half.x, c.y + half.y}});
            break;
        case ShapeKind::RoundedRect:
            RoundedRectOutline(outline_, c, half, s.cornerRadius * minSide);
            break;
        case ShapeKind::Ellipse:
            EllipseOutline(outline_, c, half, kEllipseSegments);
            break;
        case ShapeKind::Triangle:
            outline_.insert(outline_.end(),
                            {{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y - half.y}, {c.x, c.y + half.y}});
            break;
        case ShapeKind::Star: {
            const int points = std::max(3, s.count);
            for (int i = 0; i < points * 2; ++i) {
                const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
                const float k = (i % 2 == 0) ? 1.0f : s.innerRatio;
                outline_.push_back({c.x + half.x * k * std::cos(a), c.y + half.y * k * std::sin(a)});
            }
            // A star is not convex: fan from its centre instead of its first point.
            outline_.insert(outline_.begin(), c);
            outline_.push_back(outline_[1]);
            break;
        }
        case ShapeKind::Spikes: {
            const int teeth = std::max(1, s.count);
            const float w = half.x * 2.0f / static_cast<float>(teeth);
            for (int i = 0; i < teeth; ++i) {
                const float x0 = c.x - half.x + w * static_cast<float>(i);
                const Vector2 p0{x0, c.y - half.y}, p1{x0 + w, c.y - half.y}, p2{x0 + w * 0.5f, c.y + half.y};
                const Vector2 q0 = m.Apply(p0), q1 = m.Apply(p1), q2 = m.Apply(p2);
                const int v = AddVertex(q0, color);
                AddVertex(q1, color);
                AddVertex(q2, color);
                indices_.insert(indices_.end(), {v, v + 1, v + 2});
            }
            return;
        }
        case ShapeKind::RectOutline: {
            const float t = s.thickness * minSide;
            outline_.insert(outline_.end(), {{c.x - half.x, c.y - half.y},
                                             {c.x + half.x, c.y - half.y},
                                             {c.x + half.x, c.y + half.y},
                                             {c.x - half.x, c.y + half.y}});
            inner_.insert(inner_.end(), {{c.x - half.x + t, c.y - half.y + t},
                                         {c.x + half.x - t, c.y - half.y + t},
                                         {c.x + half.x - t, c.y + half.y - t},
                                         {c.x - half.x + t, c.y + half.y - t}});
            break;
        }
        case ShapeKind::EllipseOutline: {
            const float t = s.thickness * minSide;
            EllipseOutline(outline_, c, half, kEllipseSegments);
            EllipseOutline(inner_, c, {std::max(0.0f, half.x - t), std::max(0.0f, half.y - t)}, kEllipseSegments);
            break;
        }
        case ShapeKind::Polygon:
            for (Vector2 p : s.points) outline_.push_back({p.x * pictureSize.x, p.y * pictureSize.y});
            break;
    }
    for (Vector2& p : outline_) p = m.Apply(p);
    for (Vector2& p : inner_) p = m.Apply(p);
    if (inner_.empty()) {
        AddFan(outline_, color);
    } else {
        AddStrip(outline_, inner_, color);
    }
}

void ShapeBatch::AddQuad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Color color) {
    const int v = AddVertex(p0, color);
    AddVertex(p1, color);
    AddVertex(p2, color);
    AddVertex(p3, color);
    indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
}

void ShapeBatch::Flush(IRenderer& renderer) {
    if (!indices_.empty()) {
        renderer.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
