/*
 * Finds the template for a block kind by scanning the entries in order, so a lookup takes linear
 * time.
 */
#include "game/gameplay/ListBlockConfig.h"

#include <algorithm>

namespace game {

const engine::Template* ListBlockConfig::GetBlock(BuildingBlockId id) const {
    const auto it =
        std::find_if(listBlocks.begin(), listBlocks.end(), [id](const ListBlockItem& item) { return item.id == id; });
    return it != listBlocks.end() ? it->block : nullptr;
}

}  // namespace game
