#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "game/data/CustomLevelBlockDataItem.h"

namespace game {

/// The undo and redo of one editor visit: the level's block list as it was at the start and after
/// every step since, oldest first, with a cursor on the list shown now. A step that changes
/// nothing is not kept; past the capacity the oldest steps are dropped.
class EditorHistory {
public:
    using Blocks = std::vector<CustomLevelBlockDataItem>;

    /// Keeps up to `capacity` steps (at least 1).
    explicit EditorHistory(size_t capacity = 200) : capacity_(capacity < 1 ? 1 : capacity) {}

    /// Forgets every step: `start` is the list the visit began with.
    void Reset(Blocks start);
    /// A finished step left the list as `state`: the steps undone before it are dropped.
    void Record(Blocks state);
    /// The list before the current step, now current; null when there is nothing to undo.
    [[nodiscard]] const Blocks* Undo();
    /// The list after the next step, now current; null when there is nothing to redo.
    [[nodiscard]] const Blocks* Redo();
    [[nodiscard]] bool CanUndo() const { return current_ > 0; }
    [[nodiscard]] bool CanRedo() const { return current_ + 1 < states_.size(); }
    /// How many steps can be undone from here.
    [[nodiscard]] size_t UndoSteps() const { return current_; }

private:
    size_t capacity_;
    std::deque<Blocks> states_{Blocks{}};
    size_t current_ = 0;
};

}  // namespace game
