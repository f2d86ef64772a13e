/*
 * Reads a node held in memory as immutable JSON that copies of a snapshot share. Text, children
 * and count all go through Value(), which turns a snapshot without a value into JSON null, so none
 * of them needs its own missing-node case.
 */
#include "db/DataSnapshot.h"

namespace engine::db {

DataSnapshot::DataSnapshot(std::string key, DbJson value)
    : key_(std::move(key)), value_(std::make_shared<const DbJson>(std::move(value))) {}

const DbJson& DataSnapshot::Value() const {
    static const DbJson null;
    return value_ != nullptr ? *value_ : null;
}

std::string DataSnapshot::GetRawJsonValue() const {
    return DumpDbJson(Value());
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> children;
    const DbJson& value = Value();
    if (value.is_object()) {
        children.reserve(value.size());
        for (const auto& [key, child] : value.items()) children.emplace_back(key, child);
    } else if (value.is_array()) {
        children.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Null elements are gaps, not children, but the others keep their index: [null, "a",
            // null, "b"] gives the keys "1" and "3", matching the 2 that ChildrenCount() returns.
            if (!value[i].is_null()) children.emplace_back(std::to_string(i), value[i]);
        }
    }
    return children;
}

std::size_t DataSnapshot::ChildrenCount() const {
    const DbJson& value = Value();
    if (value.is_object()) return value.size();
    if (!value.is_array()) return 0;
    std::size_t count = 0;
    for (const DbJson& element : value) count += element.is_null() ? 0 : 1;
    return count;
}

}  // namespace engine::db
