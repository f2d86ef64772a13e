#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::db {

/// A validated location in the JSON tree: a list of keys from the root. Keys use only letters, digits, '-' and
/// '_', so a path can be put into a URL or a SQL parameter as it is and can never climb out of its place.
class DbPath {
public:
    /// Longest key accepted (push keys are 20).
    static constexpr std::size_t kMaxKeyLength = 128;
    /// Deepest node accepted, counting the keys of a path and the nesting of a value written there.
    static constexpr std::size_t kMaxDepth = 32;

    /// The root.
    DbPath() = default;

    /// Reads "a/b/c" (leading and trailing '/' allowed, "" or "/" is the root); nothing when a key is empty or
    /// not from the safe set, or the path is too deep; *error (when given) says why.
    [[nodiscard]] static std::optional<DbPath> Parse(std::string_view text, std::string* error = nullptr);
    /// Whether key is 1..kMaxKeyLength characters of [A-Za-z0-9_-].
    [[nodiscard]] static bool IsValidKey(std::string_view key);

    /// The keys from the root down.
    [[nodiscard]] const std::vector<std::string>& Keys() const { return keys_; }
    /// Number of keys (0 for the root).
    [[nodiscard]] std::size_t Depth() const { return keys_.size(); }
    /// Whether this is the root.
    [[nodiscard]] bool IsRoot() const { return keys_.empty(); }
    /// The last key, or "" for the root.
    [[nodiscard]] std::string Key() const;
    /// The first n keys.
    [[nodiscard]] DbPath Prefix(std::size_t n) const;
    /// The keys after the first n.
    [[nodiscard]] DbPath Suffix(std::size_t n) const;
    /// This path followed by one key; nothing when the key is invalid or the result would be too deep.
    [[nodiscard]] std::optional<DbPath> Child(std::string_view key) const;
    /// This path followed by rel; nothing when the result would be too deep.
    [[nodiscard]] std::optional<DbPath> Join(const DbPath& rel) const;
    /// Whether this path is other or lies above it.
    [[nodiscard]] bool Contains(const DbPath& other) const;
    /// "a/b/c"; "" for the root.
    [[nodiscard]] std::string ToString() const;

    bool operator==(const DbPath&) const = default;
    // Spelt out: the browser build's standard library has no three-way comparison of strings.
    bool operator<(const DbPath& other) const { return keys_ < other.keys_; }

private:
    std::vector<std::string> keys_;
};

}  // namespace engine::db
