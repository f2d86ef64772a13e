/*
 * Pairs each game mode with the template of its controller. The table starts from the defaults and
 * is handed out by reference, so a caller's additions stay for later callers on that thread.
 */
#include "game/content/ModeTable.h"

#include "game/content/editor/EditorContent.h"
#include "game/content/endless/Endless.h"
#include "game/content/normal/NormalMode.h"

namespace game {

std::vector<CfgGameModePrefab> DefaultModeTable() {
    return {
        {GameMode::Normal, &NormalModeTemplate()},
        {GameMode::Endless, &EndlessModeTemplate()},
        {GameMode::EditLevel, &EditModeTemplate()},
        {GameMode::PreviewLevel, &PreviewModeTemplate()},
    };
}

std::vector<CfgGameModePrefab>& ModeTable() {
    thread_local std::vector<CfgGameModePrefab> table = DefaultModeTable();  // each thread's game has its own
    return table;
}

}  // namespace game
