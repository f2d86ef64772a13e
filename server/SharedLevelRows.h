#pragma once

#include <optional>
#include <string>

#include "db/JsonTreeStore.h"

namespace levelshare {

/// The rule every write of the server keeps (a request's, and an import's): the shared levels hold only whole
/// levels in the uploaded form, one under each key, and none is removed.
class SharedLevelRows {
public:
    /// The row check of JsonTreeStore::Write: why the row may not hold value (nullptr: removed), or nothing.
    [[nodiscard]] static std::optional<std::string> Check(const engine::db::DbPath& row,
                                                          const engine::db::DbJson* value);
};

}  // namespace levelshare
