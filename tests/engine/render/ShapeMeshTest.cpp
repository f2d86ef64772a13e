#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include "engine/render/ShapeMesh.h"

namespace {

using engine::ShapeMesh;

TEST(ShapeMesh, DetailIsTheNextPowerOfTwoOfEachScaleAskedInTurn) {
    // More scales than answers are kept, asked round and round: each answer stays its own scale's.
    const float scales[] = {1.0f, 3.0f, 64.0f, 100.0f, 0.3f, 48.0f};
    const float details[] = {1.0f, 4.0f, 64.0f, 128.0f, 0.5f, 64.0f};
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < std::size(scales); ++i)
            EXPECT_EQ(ShapeMesh::DetailFor(scales[i]), details[i]) << scales[i];
    }
    for (const float unknown : {0.0f, -2.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_EQ(ShapeMesh::DetailFor(unknown), 0.0f);  // full detail
    }
}

}  // namespace
