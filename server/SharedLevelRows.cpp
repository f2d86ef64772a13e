/*
 * Judges one row of a write: rows outside the shared levels pass unchecked, and a row inside must
 * be one whole level in the uploaded form.
 */
#include "server/SharedLevelRows.h"

#include "game/online/SharedLevelValidator.h"

namespace levelshare {

std::optional<std::string> SharedLevelRows::Check(const engine::db::DbPath& row, const engine::db::DbJson* value) {
    // The root has no keys, so IsRoot must be tested before front().
    if (row.IsRoot() || row.Keys().front() != game::SharedLevelValidator::kSharedLevelsNode) return std::nullopt;
    if (row.Depth() != 2) return "custom-levels holds only shared levels, one under each key";
    if (value == nullptr) return "shared levels cannot be removed";
    if (auto problem = game::SharedLevelValidator::CheckUpload(*value)) return row.ToString() + ": " + *problem;
    return std::nullopt;
}

}  // namespace levelshare
