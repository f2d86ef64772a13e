#include "game/content/ModeTable.h"

namespace game {

std::vector<CfgGameModePrefab>& ModeTable() {
    static std::vector<CfgGameModePrefab> table;
    return table;
}

}  // namespace game
