/*
 * Checks the undo list on its own, with plain block lists and no game running.
 */
#include <gtest/gtest.h>

#include "game/editor/EditorHistory.h"

namespace {

using game::BuildingBlockId;
using game::EditorHistory;
using Blocks = EditorHistory::Blocks;

// Builds a row of n stars, so lists for different n never compare equal and n alone names a state.
Blocks Of(int n) {
    Blocks b;
    for (int i = 0; i < n; ++i) b.push_back({BuildingBlockId::Star, {static_cast<float>(i), 0.0f}});
    return b;
}

TEST(EditorHistory, UndoesAndRedoesAndANewStepDropsTheRedoneOnes) {
    EditorHistory h;
    h.Reset(Of(0));
    h.Record(Of(1));
    h.Record(Of(1));  // nothing changed: no step
    h.Record(Of(2));
    EXPECT_EQ(h.UndoSteps(), 2u);
    EXPECT_EQ(*h.Undo(), Of(1));
    EXPECT_EQ(*h.Undo(), Of(0));
    EXPECT_EQ(h.Undo(), nullptr);
    EXPECT_EQ(*h.Redo(), Of(1));
    h.Record(Of(5));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(*h.Undo(), Of(1));
}

TEST(EditorHistory, KeepsItsCapacityOfStepsDroppingTheOldest) {
    EditorHistory h(150);
    h.Reset(Of(0));
    for (int i = 1; i <= 200; ++i) h.Record(Of(i));
    EXPECT_EQ(h.UndoSteps(), 150u);
    const Blocks* oldest = nullptr;
    while (const Blocks* b = h.Undo()) oldest = b;
    ASSERT_NE(oldest, nullptr);
    // With 200 steps recorded and 150 kept, undoing them all ends at 200 - 150 = 50.
    EXPECT_EQ(*oldest, Of(50));
}

}  // namespace
