#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/physics/BoxList.h"

namespace {

using engine::BoxList;
using engine::Vector2;

std::vector<size_t> Touching(BoxList& boxes, Vector2 lo, Vector2 hi) {
    std::vector<size_t> out;
    boxes.ForEachTouching(lo, hi, [&out](size_t i) { out.push_back(i); });
    return out;
}

// Unit boxes side by side on x: box i spans [i, i + 1].
BoxList Row(size_t count) {
    BoxList boxes;
    for (size_t i = 0; i < count; ++i) {
        const auto x = static_cast<float>(i);
        boxes.PushBack({x, 0.0f}, {x + 1.0f, 1.0f});
    }
    return boxes;
}

TEST(BoxList, FindsTouchingBoxesInIndexOrderAcrossBlocks) {
    // Sizes around the lengths the search goes by, so partly filled blocks and words are crossed.
    for (const size_t count : {size_t{1}, size_t{7}, size_t{8}, size_t{15}, size_t{16}, size_t{17}, size_t{40}}) {
        SCOPED_TRACE(count);
        BoxList boxes = Row(count);
        std::vector<size_t> all;
        for (size_t i = 0; i < count; ++i) all.push_back(i);
        constexpr float kInf = std::numeric_limits<float>::infinity();
        // An endless query still finds nothing beyond the last box.
        EXPECT_EQ(Touching(boxes, {-kInf, -kInf}, {kInf, kInf}), all);
        // Edges touching count: x = count - 1 touches the last box and the one before it.
        const auto last = static_cast<float>(count - 1);
        std::vector<size_t> tail = count > 1 ? std::vector<size_t>{count - 2, count - 1} : std::vector<size_t>{0};
        EXPECT_EQ(Touching(boxes, {last, 0.5f}, {last, 0.5f}), tail);
        EXPECT_TRUE(Touching(boxes, {0.0f, 2.0f}, {kInf, 3.0f}).empty());
    }
}

TEST(BoxList, SwapRemoveMovesTheLastBoxAndFreesItsSlot) {
    BoxList boxes = Row(17);  // the last box alone in a second block
    boxes.SwapRemove(3);      // box 16 ([16, 17]) now sits in slot 3
    ASSERT_EQ(boxes.Size(), 16u);
    EXPECT_EQ(Touching(boxes, {16.5f, 0.5f}, {16.5f, 0.5f}), std::vector<size_t>{3});
    EXPECT_TRUE(Touching(boxes, {3.5f, 0.5f}, {3.5f, 0.5f}).empty());
    // The freed slot is reused by the next box and found again.
    boxes.PushBack({50.0f, 0.0f}, {51.0f, 1.0f});
    EXPECT_EQ(Touching(boxes, {50.5f, 0.5f}, {50.5f, 0.5f}), std::vector<size_t>{16});
    // Down to nothing, nothing is found.
    while (boxes.Size() > 0) boxes.SwapRemove(boxes.Size() - 1);
    EXPECT_TRUE(Touching(boxes, {-100.0f, -100.0f}, {100.0f, 100.0f}).empty());
}

}  // namespace
