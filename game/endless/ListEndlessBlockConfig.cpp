/*
 * Picks block kinds at random by role and looks up flags by kind, all from listBlocks. The three
 * role picks hand a member pointer to one shared routine, which filters the entries into a scratch
 * list and draws an index from it, so each pick overwrites the previous one's list. Validate stops
 * at the first problem and returns it as text.
 */
#include "game/endless/ListEndlessBlockConfig.h"

#include <algorithm>

#include "engine/data/Random.h"

namespace game {

namespace {

// The result points into `list` itself, so it holds only until the vector changes.
const EndlessBlockItemConfig* FindEntry(const std::vector<EndlessBlockItemConfig>& list, BuildingBlockId id) {
    const auto it =
        std::find_if(list.begin(), list.end(), [id](const EndlessBlockItemConfig& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

BuildingBlockId ListEndlessBlockConfig::RandomABlock(RoleFlag flag) {
    // Clearing keeps the vector's capacity, so later picks can reuse its memory.
    tempListBlocks.clear();
    for (const EndlessBlockItemConfig& entry : listBlocks) {
        if (entry.*flag) tempListBlocks.push_back(entry);
    }
    if (tempListBlocks.empty()) return BuildingBlockId::BounceBlockAzure;
    // The upper bound is exclusive: three matches give an index of 0, 1 or 2. The empty case has
    // to return before this draw.
    const int i = engine::Random::Global().Range(0, static_cast<int>(tempListBlocks.size()));
    return tempListBlocks[static_cast<size_t>(i)].id;
}

BuildingBlockId ListEndlessBlockConfig::RandomABaseBlock() {
    return RandomABlock(&EndlessBlockItemConfig::isBaseBlock);
}

BuildingBlockId ListEndlessBlockConfig::RandomAStartingBlock() {
    return RandomABlock(&EndlessBlockItemConfig::isStartingBlock);
}

BuildingBlockId ListEndlessBlockConfig::RandomAnObstacleBlock() {
    return RandomABlock(&EndlessBlockItemConfig::isObstacleBlock);
}

bool ListEndlessBlockConfig::IsCenterBlock(BuildingBlockId id) const {
    const EndlessBlockItemConfig* entry = FindEntry(listBlocks, id);
    return entry != nullptr && entry->isCenterBlock;
}

bool ListEndlessBlockConfig::IsDownDestroyBlock(BuildingBlockId id) const {
    const EndlessBlockItemConfig* entry = FindEntry(listBlocks, id);
    return entry != nullptr && entry->isDownDestroyBlock;
}

std::string ListEndlessBlockConfig::Validate(const ListBlockConfig& inGameBlocks) const {
    const auto has = [this](RoleFlag flag) {
        return std::any_of(listBlocks.begin(), listBlocks.end(),
                           [flag](const EndlessBlockItemConfig& e) { return e.*flag; });
    };
    if (!has(&EndlessBlockItemConfig::isStartingBlock)) return "no entry is flagged as a starting block";
    if (!has(&EndlessBlockItemConfig::isBaseBlock)) return "no entry is flagged as a base block";
    if (!has(&EndlessBlockItemConfig::isObstacleBlock)) return "no entry is flagged as an obstacle block";
    // Needed even when no entry names this kind, because RandomABlock falls back on it for an
    // empty role.
    if (inGameBlocks.GetBlock(BuildingBlockId::BounceBlockAzure) == nullptr) {
        return "the block catalogue has no template for BounceBlockAzure";
    }
    // Entries without any role flag are checked too.
    for (const EndlessBlockItemConfig& entry : listBlocks) {
        if (inGameBlocks.GetBlock(entry.id) == nullptr) {
            return "the block catalogue has no template for block kind " + std::to_string(static_cast<int>(entry.id));
        }
    }
    return {};
}

}  // namespace game
