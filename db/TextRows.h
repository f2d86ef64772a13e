#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/DbPath.h"
#include "db/DbValue.h"
#include "db/RowStore.h"

namespace engine::db {

/// The rows a text read found (see JsonTreeStore::ReadRows), made into the read's JSON text by Text() once the store
/// is free again: joining them needs no store.
class TextRows {
public:
    /// The read's compact JSON text ("null" for nothing). Throws DbStoreError for a damaged row of a read (a query
    /// leaves such a row out).
    [[nodiscard]] std::string Text() &&;

private:
    friend class JsonTreeStore;
    std::optional<std::string> made_;  // the text, when the read made it already
    std::vector<StoredRow> rows_;
    DbPath path_;
    bool query_ = false;
};

/// The path a stored row names; throws DbStoreError when it is not one.
[[nodiscard]] DbPath StoredRowPath(const std::string& text);
/// A stored row's value; throws DbStoreError when it is damaged.
[[nodiscard]] DbJson ParseStoredRow(const std::string& text);

}  // namespace engine::db
