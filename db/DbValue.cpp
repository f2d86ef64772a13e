/*
 * Turns JSON text into tree values and back, and holds the rules a value must meet before it is
 * stored. Text goes through a flat scan of its brackets before the parser sees it. Problems in
 * parsing and checking come back as text instead of exceptions, and the lookup walks a value
 * without copying it.
 */
#include "db/DbValue.h"

#include <charconv>
#include <cmath>

namespace engine::db {

namespace {

// Deeper than any valid value, so text is refused here only when it could never be stored.
constexpr std::size_t kMaxTextNesting = DbPath::kMaxDepth + 8;

// Brackets inside strings do not count, which is why quotes and backslashes are tracked:
// "[\"[[\"]" has depth 1. With limit 2, "[[1]]" passes and "[[[" fails at its third bracket.
// Brackets that do not match are left for the parser to report.
bool NestingWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// depth is that of value itself. A plain value at DbPath::kMaxDepth passes, while an object or
// array there is refused, even an empty one. The first problem found ends the walk.
std::optional<std::string> CheckNode(const DbJson& value, std::size_t depth) {
    if (value.is_number_float() && !std::isfinite(value.get<double>())) return "a number is not finite";
    if (!value.is_structured()) return std::nullopt;
    if (depth >= DbPath::kMaxDepth) return "a value is nested deeper than 32 levels";
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (!DbPath::IsValidKey(key)) return "member name '" + key.substr(0, 40) + "' is not a valid key";
            if (auto problem = CheckNode(member, depth + 1)) return problem;
        }
    } else {
        for (const DbJson& element : value) {
            if (auto problem = CheckNode(element, depth + 1)) return problem;
        }
    }
    return std::nullopt;
}

// The whole key must be a number: "12" reads as 12, while "12a", "-1" and an empty key are
// refused.
bool ReadIndex(const std::string& key, std::size_t& index) {
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    return ec == std::errc() && end == key.data() + key.size();
}

}  // namespace

std::optional<DbJson> ParseDbJson(std::string_view text, std::string& error) {
    if (!NestingWithin(text, kMaxTextNesting)) {
        error = "JSON nested deeper than " + std::to_string(kMaxTextNesting) + " levels";
        return std::nullopt;
    }
    try {
        return DbJson::parse(text.begin(), text.end());
    } catch (const DbJson::exception& parseError) {
        error = std::string("invalid JSON: ") + parseError.what();
        return std::nullopt;
    }
}

std::optional<std::string> CheckDbValue(const DbJson& value, std::size_t depth) {
    return CheckNode(value, depth);
}

// Works from the leaves up, so an object that loses its last member vanishes from its parent too:
// {"a":{"b":null},"c":1} becomes {"c":1}.
DbJson NormaliseDbValue(DbJson value) {
    if (!value.is_object()) return value;
    DbJson kept = DbJson::object();
    for (auto& [key, member] : value.items()) {
        DbJson normal = NormaliseDbValue(std::move(member));
        if (!normal.is_null()) kept[key] = std::move(normal);
    }
    return kept.empty() ? DbJson() : kept;
}

// The result points into value and is good only as long as value lives unchanged. A null found at
// rel counts as no node.
const DbJson* FindDbChild(const DbJson& value, const DbPath& rel) {
    const DbJson* node = &value;
    for (const std::string& key : rel.Keys()) {
        if (node->is_object()) {
            const auto it = node->find(key);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            std::size_t index = 0;
            if (!ReadIndex(key, index) || index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
    }
    return node->is_null() ? nullptr : node;
}

std::string DumpDbJson(const DbJson& value) {
    return value.dump(-1, ' ', false, DbJson::error_handler_t::replace);
}

}  // namespace engine::db
