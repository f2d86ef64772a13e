#include "game/content/ModeTable.h"

#include "game/content/Endless.h"
#include "game/content/NormalMode.h"

namespace game {

std::vector<CfgGameModePrefab>& ModeTable() {
    static std::vector<CfgGameModePrefab> table{
        {GameMode::Normal, &NormalModeTemplate()},
        {GameMode::Endless, &EndlessModeTemplate()},
    };
    return table;
}

}  // namespace game
