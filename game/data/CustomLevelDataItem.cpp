#include "game/data/CustomLevelDataItem.h"

#include <algorithm>
#include <utility>

#include "engine/data/Random.h"
#include "game/data/CustomLevelDataItem_Online.h"
#include "game/data/MyStorage.h"

namespace game {

namespace {

constexpr size_t kMinBlocksToShare = 5;
constexpr int32_t kMagicNumberEnd = 2147483647;  // exclusive upper end of the sort numbers

void SaveCustomLevels() {
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->SaveCustomLevelData();
}

std::string CurrentUserName() {
    MyStorage* storage = MyStorage::Instance.Get();
    return storage != nullptr ? storage->GetUserName() : std::string();
}

}  // namespace

CustomLevelDataItem::CustomLevelDataItem(std::string levelName)
    : name(std::move(levelName)), author(CurrentUserName()) {}

int CustomLevelDataItem::TotalStars() const {
    return static_cast<int>(std::count_if(listBlocks.begin(), listBlocks.end(), [](const CustomLevelBlockDataItem& b) {
        return b.id == BuildingBlockId::Star;
    }));
}

bool CustomLevelDataItem::IsEligibleShare() const {
    return listBlocks.size() >= kMinBlocksToShare &&
           std::any_of(listBlocks.begin(), listBlocks.end(),
                       [](const CustomLevelBlockDataItem& b) { return b.id == BuildingBlockId::RopeWin; });
}

void CustomLevelDataItem::SetListBlocks(const std::vector<PlacedBlock>& placedBlocks) {
    listBlocks.clear();
    listBlocks.reserve(placedBlocks.size());
    for (const PlacedBlock& placed : placedBlocks) {
        const engine::GameObject* obj = placed.obj.Get();
        if (obj == nullptr) continue;
        const engine::Vector3 position = obj->transform().Position();
        listBlocks.push_back({placed.id, {position.x, position.y}});
    }
    SaveCustomLevels();
}

void CustomLevelDataItem::SetCollectedStars(int newVal) {
    if (newVal <= collectedStars) return;
    collectedStars = newVal;
    SaveCustomLevels();
}

void CustomLevelDataItem::ResetCollectedStars() {
    collectedStars = 0;
    SaveCustomLevels();
}

void CustomLevelDataItem::ChangeLevelName(std::string newName) {
    name = std::move(newName);
    SaveCustomLevels();
}

std::string CustomLevelDataItem::ToJson() const {
    const CustomLevelDataItem_Online online{name, listBlocks, author,
                                            engine::Random::Global().Range(0, kMagicNumberEnd)};
    return engine::ToJsonText(online);
}

CustomLevelDataItem CustomLevelDataItem::ToDownloadedModel() const {
    CustomLevelDataItem copy(name);  // author: the current player
    copy.listBlocks = listBlocks;    // block records are values, so these are separate copies
    return copy;
}

void ToJson(nlohmann::ordered_json& json, const std::shared_ptr<CustomLevelDataItem>& level) {
    ToJson(json, level ? *level : CustomLevelDataItem());
}

void FromJson(const nlohmann::ordered_json& json, std::shared_ptr<CustomLevelDataItem>& level) {
    auto fresh = std::make_shared<CustomLevelDataItem>();
    FromJson(json, *fresh);
    level = std::move(fresh);
}

void ReadLevelListMember(const nlohmann::ordered_json& record, const char* memberName, CustomLevelList& list) {
    engine::json_detail::ReadMember(record, memberName, list);
    for (auto& level : list) {
        if (!level) level = std::make_shared<CustomLevelDataItem>();
    }
}

}  // namespace game
