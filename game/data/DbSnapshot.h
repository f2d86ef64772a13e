#pragma once

#include <string>
#include <vector>

namespace game {

/// One node of a hosted-database query result: its key, its value as raw JSON text and its child nodes
/// in the order the query delivered them (a download's levels are the children of the result node).
struct DbSnapshot {
    std::string key;
    std::string rawJson;
    std::vector<DbSnapshot> children;
};

}  // namespace game
