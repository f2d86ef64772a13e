#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "game/data/CustomLevelBlockDataItem.h"

namespace game {

/// The form in which a custom level is uploaded to the hosted database (never stored locally). magicNumber is
/// the level's sort number there, drawn anew for every upload. A verified level also carries its mark and the
/// winning run that proves it (a replay's text); the server keeps the mark only when the run wins the level.
struct CustomLevelDataItem_Online {
    std::string name;
    std::vector<CustomLevelBlockDataItem> listBlocks;
    std::string author;
    int32_t magicNumber = 0;
    bool verified = false;
    std::string proof;
};

/// Writes the uploaded form; the mark and the proof only for a verified level, so any other level is sent
/// exactly as before (readers that know only the four members ignore the two others).
void ToJson(nlohmann::ordered_json& json, const CustomLevelDataItem_Online& level);
void FromJson(const nlohmann::ordered_json& json, CustomLevelDataItem_Online& level);
inline void to_json(nlohmann::ordered_json& json, const CustomLevelDataItem_Online& level) {
    ToJson(json, level);
}
inline void from_json(const nlohmann::ordered_json& json, CustomLevelDataItem_Online& level) {
    FromJson(json, level);
}

}  // namespace game
