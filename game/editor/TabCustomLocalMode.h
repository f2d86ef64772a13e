#pragma once

#include "engine/core/Ref.h"
#include "game/ui/TabModeBase.h"

namespace game {

class CustomLevelDataItem;
class LV_CustomLevel;

/// The own-levels tab of the game-modes popup: the player's custom levels as cards, then the add
/// item. Reloaded on every showing and after every deletion.
class TabCustomLocalMode : public TabModeBase {
public:
    engine::Ref<LV_CustomLevel> lvLevels;  ///< the list of cards

    /// The tab created last.
    static inline constinit thread_local engine::Ref<TabCustomLocalMode> Instance;

    /// Deletes the level from the store (which saves) and reloads the list.
    void DeleteItem(const CustomLevelDataItem& itemModel);
    /// Reloads the list from the store (after a level was added from elsewhere).
    void RefreshList();

protected:
    void Awake() override { Instance = this; }
    void InitContent() override { RefreshList(); }
};

}  // namespace game
