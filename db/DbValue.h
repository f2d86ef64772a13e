#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "db/DbPath.h"

namespace engine::db {

/// A node value of the tree. Object members keep the order they were written in.
using DbJson = nlohmann::ordered_json;

/// Reads JSON text; nothing when it is malformed (NaN and Infinity are not JSON) or nested deeper than the tree
/// allows, with the reason in error. Nesting is checked before parsing, so hostile text cannot exhaust the stack.
[[nodiscard]] std::optional<DbJson> ParseDbJson(std::string_view text, std::string& error);

/// Why value may not be written at a node of the given depth (a member name outside the key set, non-finite
/// numbers, too deep), or nothing when it may.
[[nodiscard]] std::optional<std::string> CheckDbValue(const DbJson& value, std::size_t depth);

/// The value as the tree keeps it: null members and objects left empty are dropped (a null written at a path
/// deletes it); arrays are kept as they are. The result is null when nothing is left.
[[nodiscard]] DbJson NormaliseDbValue(DbJson value);

/// The node at rel below value (object members by key, array elements by index), or null when there is none.
[[nodiscard]] const DbJson* FindDbChild(const DbJson& value, const DbPath& rel);

/// Compact JSON text of a value (invalid UTF-8 is replaced rather than thrown on).
[[nodiscard]] std::string DumpDbJson(const DbJson& value);

}  // namespace engine::db
