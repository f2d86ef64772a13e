/*
 * Parses, cuts and joins paths in a JSON tree, held as lists of keys. Parse() and Child() check
 * keys and depth, and Join() checks the depth again, so the other methods can rely on valid keys
 * and at most 32 of them. Failures come back as an empty optional, and the path an operation is
 * called on stays unchanged.
 */
#include "db/DbPath.h"

#include <algorithm>

namespace engine::db {

namespace {

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::optional<DbPath> Refuse(std::string* error, std::string why) {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

bool DbPath::IsValidKey(std::string_view key) {
    return !key.empty() && key.size() <= kMaxKeyLength && std::all_of(key.begin(), key.end(), IsKeyChar);
}

std::optional<DbPath> DbPath::Parse(std::string_view text, std::string* error) {
    if (!text.empty() && text.front() == '/') text.remove_prefix(1);
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    DbPath path;
    // Each round takes the key before the next slash. "a//b" leaves "/b" after the first round,
    // whose key is empty, so it is refused.
    while (!text.empty()) {
        const std::size_t slash = text.find('/');
        const std::string_view key = text.substr(0, slash);
        if (!IsValidKey(key)) {
            // Show the key only as far as it is harmless to echo.
            std::string shown(key.substr(0, 40));
            std::replace_if(
                shown.begin(), shown.end(), [](char c) { return !IsKeyChar(c); }, '?');
            return Refuse(error, key.empty() ? "a path has an empty key"
                                             : "key '" + shown + "' is not 1 to 128 of the characters A-Z a-z 0-9 - _");
        }
        path.keys_.emplace_back(key);
        if (path.keys_.size() > kMaxDepth) return Refuse(error, "a path is deeper than 32 keys");
        if (slash == std::string_view::npos) break;
        text.remove_prefix(slash + 1);
    }
    return path;
}

std::string DbPath::Key() const {
    return keys_.empty() ? std::string() : keys_.back();
}

DbPath DbPath::Prefix(std::size_t n) const {
    DbPath prefix;
    // Clamping n keeps the end iterator in range: Prefix(5) of "a/b" is "a/b", while Suffix(5) is
    // the root.
    prefix.keys_.assign(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(std::min(n, keys_.size())));
    return prefix;
}

DbPath DbPath::Suffix(std::size_t n) const {
    DbPath suffix;
    if (n < keys_.size()) suffix.keys_.assign(keys_.begin() + static_cast<std::ptrdiff_t>(n), keys_.end());
    return suffix;
}

std::optional<DbPath> DbPath::Child(std::string_view key) const {
    // The new key needs a free level, so a path already 32 keys deep is refused.
    if (!IsValidKey(key) || keys_.size() >= kMaxDepth) return std::nullopt;
    DbPath child = *this;
    child.keys_.emplace_back(key);
    return child;
}

std::optional<DbPath> DbPath::Join(const DbPath& rel) const {
    if (keys_.size() + rel.keys_.size() > kMaxDepth) return std::nullopt;
    DbPath joined = *this;
    joined.keys_.insert(joined.keys_.end(), rel.keys_.begin(), rel.keys_.end());
    return joined;
}

bool DbPath::Contains(const DbPath& other) const {
    // The size test comes first because std::equal reads as many keys of other as this path has.
    // Whole keys are compared, so "a/b" contains "a/b/c" and itself but not "a/bc".
    return keys_.size() <= other.keys_.size() && std::equal(keys_.begin(), keys_.end(), other.keys_.begin());
}

std::string DbPath::ToString() const {
    std::string text;
    for (const std::string& key : keys_) {
        if (!text.empty()) text += '/';
        text += key;
    }
    return text;
}

}  // namespace engine::db
