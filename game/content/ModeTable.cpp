/*
 * Supplies the mode-to-controller pairs: a fixed default list and a per-thread copy of it that
 * callers can change.
 */
#include "game/content/ModeTable.h"

#include "game/content/EditorContent.h"
#include "game/content/Endless.h"
#include "game/content/NormalMode.h"

namespace game {

std::vector<CfgGameModePrefab> DefaultModeTable() {
    return {
        {GameMode::Normal, &NormalModeTemplate()},
        {GameMode::Endless, &EndlessModeTemplate()},
        {GameMode::EditLevel, &EditModeTemplate()},
        {GameMode::PreviewLevel, &PreviewModeTemplate()},
    };
}

// Entries added through this reference stay for later calls on the same thread; DefaultModeTable
// still returns the original four.
std::vector<CfgGameModePrefab>& ModeTable() {
    thread_local std::vector<CfgGameModePrefab> table = DefaultModeTable();  // each thread's game has its own
    return table;
}

}  // namespace game
