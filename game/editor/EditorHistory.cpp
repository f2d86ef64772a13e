/*
 * Moves a cursor over stored copies of the list; at least one state is always kept, so
 * states_[current_] can be read without a check.
 */
#include "game/editor/EditorHistory.h"

#include <utility>

namespace game {

void EditorHistory::Reset(Blocks start) {
    states_.clear();
    states_.push_back(std::move(start));
    current_ = 0;
}

void EditorHistory::Record(Blocks state) {
    // Compared before erasing, so a save that changed nothing keeps the redo steps.
    if (states_[current_] == state) return;
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
    states_.push_back(std::move(state));
    // One more state than steps: the list before the oldest step kept.
    while (states_.size() > capacity_ + 1) states_.pop_front();
    current_ = states_.size() - 1;
}

const EditorHistory::Blocks* EditorHistory::Undo() {
    if (!CanUndo()) return nullptr;
    return &states_[--current_];
}

const EditorHistory::Blocks* EditorHistory::Redo() {
    if (!CanRedo()) return nullptr;
    return &states_[++current_];
}

}  // namespace game
