/*
 * Makes a level source of either kind and words it for messages, where a numbered value above 0
 * wins over the custom record.
 */
#include "game/solver/LevelSource.h"

namespace game::solver {

LevelSource LevelSource::Numbered(int n) {
    LevelSource s;
    s.numbered = n;
    return s;
}

LevelSource LevelSource::Custom(const CustomLevelDataItem& level) {
    LevelSource s;
    s.custom = std::make_shared<const CustomLevelDataItem>(level);
    return s;
}

std::string LevelSource::Describe() const {
    if (numbered > 0) return "level " + std::to_string(numbered);
    // A default source holds neither and reads as an empty name.
    return "custom level \"" + (custom ? custom->name : std::string()) + "\"";
}

}  // namespace game::solver
