#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "game/data/CustomLevelBlockDataItem.h"

namespace game {

/// The form in which a custom level is uploaded to the hosted database (never stored locally). magicNumber is
/// the level's sort number there, drawn anew for every upload.
struct CustomLevelDataItem_Online {
    std::string name;
    std::vector<CustomLevelBlockDataItem> listBlocks;
    std::string author;
    int32_t magicNumber = 0;
};

UPB_JSON_RECORD(CustomLevelDataItem_Online, name, listBlocks, author, magicNumber)

}  // namespace game
