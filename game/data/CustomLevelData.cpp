/*
 * Changes the player's list of custom levels and converts it to and from JSON. Each change is made
 * in memory first and then saved through MyStorage; without a store it stays in memory.
 */
#include "game/data/CustomLevelData.h"

#include <algorithm>
#include <utility>

#include "game/data/MyStorage.h"

namespace game {

namespace {

void SaveCustomLevels() {
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->SaveCustomLevelData();
}

}  // namespace

std::shared_ptr<CustomLevelDataItem> CustomLevelData::AddALevel(std::string lvlName) {
    auto level = std::make_shared<CustomLevelDataItem>(std::move(lvlName));
    // The list and the caller share one object, so later edits through the returned pointer change
    // the listed level.
    listLevels.push_back(level);
    SaveCustomLevels();
    return level;
}

void CustomLevelData::DeleteLevel(const CustomLevelDataItem& item) {
    const auto it = std::find_if(listLevels.begin(), listLevels.end(),
                                 [&item](const std::shared_ptr<CustomLevelDataItem>& l) { return l.get() == &item; });
    // This may release the last pointer to the level, so `item` must not be used afterwards.
    if (it != listLevels.end()) listLevels.erase(it);
    SaveCustomLevels();
}

void CustomLevelData::DownloadLevel(const CustomLevelDataItem& item) {
    listLevels.push_back(std::make_shared<CustomLevelDataItem>(item.ToDownloadedModel()));
    SaveCustomLevels();
}

void ToJson(nlohmann::ordered_json& json, const CustomLevelData& record) {
    json = nlohmann::ordered_json::object();
    engine::json_detail::WriteMember(json, "listLevels", record.listLevels);
}

void FromJson(const nlohmann::ordered_json& json, CustomLevelData& record) {
    engine::json_detail::RequireObject(json);
    // Unlike a plain ReadMember, this also replaces null entries with empty levels.
    ReadLevelListMember(json, "listLevels", record.listLevels);
}

}  // namespace game
