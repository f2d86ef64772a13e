#pragma once

#include <memory>
#include <string>

#include "engine/data/JsonRecord.h"
#include "game/data/CustomLevelDataItem.h"

namespace game {

/// The player's own custom levels, in the order they were created or copied. Changes are saved through the store
/// (MyStorage::Instance) when there is one. A copy of this record shares its level objects with the original.
struct CustomLevelData {
    CustomLevelList listLevels;

    /// Appends a new empty level by the current player, saves and returns it.
    std::shared_ptr<CustomLevelDataItem> AddALevel(std::string lvlName);
    /// Removes the first entry that is this very level object, then saves (also when it was not there).
    void DeleteLevel(const CustomLevelDataItem& item);
    /// Appends item.ToDownloadedModel() (a separate local level every time) and saves.
    void DownloadLevel(const CustomLevelDataItem& item);
};

/// Writes {"listLevels":[...]}.
void ToJson(nlohmann::ordered_json& json, const CustomLevelData& record);
/// Reads the record; members missing from the text keep their values, unknown members are ignored.
void FromJson(const nlohmann::ordered_json& json, CustomLevelData& record);

}  // namespace game
