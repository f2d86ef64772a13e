#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "db/DbValue.h"

namespace engine::db {

/// An immutable copy of a node read from the database: its key and value. Children keep the order the read
/// delivered them in (for a query, the query's order). Safe to copy and read from any thread.
class DataSnapshot {
public:
    /// A node that does not exist.
    DataSnapshot() = default;
    /// A node with its key and value (null: it does not exist).
    DataSnapshot(std::string key, DbJson value);

    /// The node's key (the last key of its path; "" for the root).
    [[nodiscard]] const std::string& Key() const { return key_; }
    /// Whether the node holds anything.
    [[nodiscard]] bool Exists() const { return value_ != nullptr && !value_->is_null(); }
    /// The value.
    [[nodiscard]] const DbJson& Value() const;
    /// The value as compact JSON text ("null" when the node does not exist).
    [[nodiscard]] std::string GetRawJsonValue() const;
    /// The children, in delivered order (array elements are children keyed by their index).
    [[nodiscard]] std::vector<DataSnapshot> Children() const;
    /// Number of children.
    [[nodiscard]] std::size_t ChildrenCount() const;
    /// Whether there is at least one child.
    [[nodiscard]] bool HasChildren() const { return ChildrenCount() > 0; }

private:
    std::string key_;
    std::shared_ptr<const DbJson> value_;
};

}  // namespace engine::db
