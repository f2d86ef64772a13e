#include <gtest/gtest.h>

#include "engine/render/ShapeBatch.h"
#include "tests/engine/render/RecordingRenderer.h"

namespace {

using engine::Affine2D;
using engine::Color;
using engine::Shape;
using engine::ShapeKind;
using testing_render::RecordingRenderer;

// Picture units straight to pixels (no y flip), so "up" in the shape is +y in the output. A shape
// pointing up has its corners' mean a third of the way up: one tip above two base corners.
float MeanY(ShapeKind kind, float rotation) {
    Shape s;
    s.kind = kind;
    s.count = 3;
    s.rotation = rotation;
    engine::ShapeBatch batch;
    batch.Add(s, {2.0f, 2.0f}, Affine2D{}, Color{}, 0.0f);
    RecordingRenderer out;
    batch.Flush(out);
    float sum = 0.0f;
    int count = 0;
    for (const auto& t : out.triangles) {
        for (const auto& v : t.v) {
            sum += v.position.y;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

TEST(ShapeBatch, PointedShapesHonourTheirOwnRotation) {
    for (const ShapeKind kind : {ShapeKind::Triangle, ShapeKind::Spikes}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_NEAR(MeanY(kind, 0.0f), -1.0f / 3.0f, 1e-4f);
        EXPECT_NEAR(MeanY(kind, 180.0f), 1.0f / 3.0f, 1e-4f);
    }
}

TEST(ShapeBatch, GrayscaleBlendsTowardsLumaAndKeepsAlpha) {
    const Color c{1.0f, 0.0f, 0.0f, 0.4f};
    EXPECT_EQ(engine::ApplyGrayscale(c, 0.0f), c);
    const Color half = engine::ApplyGrayscale(c, 0.5f);
    EXPECT_NEAR(half.r, (1.0f + 0.299f) * 0.5f, 1e-5f);
    EXPECT_NEAR(half.g, 0.299f * 0.5f, 1e-5f);
    const Color over = engine::ApplyGrayscale(c, 3.0f);  // clamped to fully grey
    EXPECT_NEAR(over.r, 0.299f, 1e-5f);
    EXPECT_NEAR(over.b, 0.299f, 1e-5f);
    EXPECT_FLOAT_EQ(over.a, 0.4f);
}

}  // namespace
