#include "db/ChildOrder.h"

namespace engine::db {

namespace {

// Cuts text to at most max bytes, at a character boundary and before any NUL (SQL text columns cannot hold one).
std::string IndexablePrefix(const std::string& text, std::size_t max) {
    std::size_t end = std::min(text.find('\0'), text.size());
    if (end > max) {
        end = max;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    }
    return text.substr(0, end);
}

}  // namespace

SortKey SortKeyOf(const DbJson* orderValue) {
    SortKey key;
    if (orderValue == nullptr || orderValue->is_null()) return key;
    if (orderValue->is_boolean()) {
        key.rank = orderValue->get<bool>() ? 2 : 1;
    } else if (orderValue->is_number()) {
        key.rank = 3;
        key.number = orderValue->get<double>();
    } else if (orderValue->is_string()) {
        key.rank = 4;
        key.text = IndexablePrefix(orderValue->get_ref<const std::string&>(), SortKey::kMaxTextBytes);
    } else {
        key.rank = 5;
    }
    return key;
}

}  // namespace engine::db
