#include "engine/core/Tag.h"

#include <deque>
#include <ostream>
#include <unordered_map>

namespace engine {

namespace {

/// Every tag text seen, numbered in order of first use; the deque keeps each text in place,
/// so the map's keys can be views of them.
struct TagTable {
    std::deque<std::string> names{std::string()};
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};

TagTable& Table() {
    static TagTable table;
    return table;
}

}  // namespace

Tag::Tag(std::string_view text) {
    if (text.empty()) return;
    TagTable& table = Table();
    const auto found = table.ids.find(text);
    if (found != table.ids.end()) {
        id_ = found->second;
        return;
    }
    id_ = static_cast<uint32_t>(table.names.size());
    const std::string& stored = table.names.emplace_back(text);
    table.ids.emplace(stored, id_);
}

Tag Tag::Lookup(std::string_view text) {
    Tag tag;
    const TagTable& table = Table();
    const auto found = table.ids.find(text);
    if (found != table.ids.end()) tag.id_ = found->second;
    return tag;
}

const std::string& Tag::Name() const {
    return Table().names[id_];
}

std::ostream& operator<<(std::ostream& out, Tag tag) {
    return out << tag.Name();
}

}  // namespace engine
