#include "engine/core/Name.h"

#include <deque>
#include <ostream>
#include <unordered_map>

namespace engine {

namespace {

/// Every name text seen, numbered in order of first use; the deque keeps each text in place,
/// so the map's keys can be views of them.
struct NameTable {
    std::deque<std::string> names{std::string()};
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};

NameTable& Table() {
    static NameTable table;
    return table;
}

}  // namespace

Name::Name(std::string_view text) {
    if (text.empty()) return;
    NameTable& table = Table();
    const auto found = table.ids.find(text);
    if (found != table.ids.end()) {
        id_ = found->second;
        return;
    }
    id_ = static_cast<uint32_t>(table.names.size());
    const std::string& stored = table.names.emplace_back(text);
    table.ids.emplace(stored, id_);
}

Name Name::Lookup(std::string_view text) {
    Name name;
    const NameTable& table = Table();
    const auto found = table.ids.find(text);
    if (found != table.ids.end()) name.id_ = found->second;
    return name;
}

const std::string& Name::Text() const {
    return Table().names[id_];
}

std::ostream& operator<<(std::ostream& out, Name name) {
    return out << name.Text();
}

}  // namespace engine
