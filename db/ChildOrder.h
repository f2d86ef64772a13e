#pragma once

#include <string>
#include <tuple>

#include "db/DbValue.h"

namespace engine::db {

/// Where a child sorts when children are ordered by one of their own children, as hosted JSON tree databases
/// order them: missing or null first, then false, true, numbers ascending, strings in byte order, then objects
/// and arrays; ties go by key. Strings take part with their first kMaxTextBytes bytes (up to a NUL), so the key
/// fits a database index.
struct SortKey {
    static constexpr std::size_t kMaxTextBytes = 200;

    int rank = 0;         ///< 0 missing, 1 false, 2 true, 3 number, 4 string, 5 object or array
    double number = 0.0;  ///< the number (rank 3), else 0
    std::string text;     ///< the string's prefix (rank 4), else empty

    bool operator==(const SortKey&) const = default;
    // Spelt out: the browser build's standard library has no three-way comparison of strings.
    bool operator<(const SortKey& other) const {
        return std::tie(rank, number, text) < std::tie(other.rank, other.number, other.text);
    }
};

/// The sort key of the value found under a child (nullptr for a missing one).
[[nodiscard]] SortKey SortKeyOf(const DbJson* orderValue);

}  // namespace engine::db
