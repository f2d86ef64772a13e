#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/ui/TabModeBase.h"

namespace engine {
class Text;
}

namespace game {

class LV_CustomLevel;

/// The online tab of the game-modes popup: the shared levels of the last downloaded batch that the
/// player has not hidden. Each showing asks the sharing service for a new batch when one is due and
/// shows the waiting message until a batch is stored; where there is no level server, it says that sharing needs
/// a connection instead.
class TabCustomOnlineMode : public TabModeBase {
public:
    engine::Ref<LV_CustomLevel> lvLevels;      ///< the list of online cards
    engine::Ref<engine::Text> txtDownloading;  ///< the waiting message, shown while nothing is listed
    /// Shown in place of the list where there is no level server to share through.
    engine::Ref<engine::Text> txtNeedsConnection;
    float waitBeforeList = 0.5f;  ///< game seconds the waiting message shows at least

    static constexpr const char* kNeedsConnection = "Sharing levels needs a\nconnection to a\nlevel server.";

    /// The tab created last.
    static inline constinit thread_local engine::Ref<TabCustomOnlineMode> Instance;

    /// Appends a copy of the shared level to the player's own list (which saves).
    void DownloadLevel(const CustomLevelDataItem& item);
    /// Hides the shared level for good (which saves) and reloads the list without it.
    void HideLevel(const CustomLevelDataItem& item);

protected:
    void Awake() override { Instance = this; }
    void InitContent() override;

private:
    engine::Routine WaitHasData();
    /// Shows the list with these levels, or the waiting message when there are none.
    void SetStatusData(const std::optional<CustomLevelList>& data);
};

}  // namespace game
