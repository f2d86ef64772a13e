#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/TabModeBase.h"

namespace engine {
class Text;
}

namespace game {

/// The endless tab of the game-modes popup: shows the stored record and starts an endless run.
class TabEndlessMode : public TabModeBase {
public:
    engine::Ref<engine::Text> txtRecord;       ///< the stored record
    engine::Ref<engine::Text> txtDaily;        ///< the day's climb: its best so far and the attempts
    engine::Ref<engine::GameObject> objBoard;  ///< opens the day's board; shown only where one can be reached
    /// Whether the day's board can be reached now; set by the tab's content, since the board sits above the modes.
    std::function<bool()> boardAvailable;

    /// Closes the game-modes popup at once and starts an endless run.
    void OnBtnClicked_play();
    /// Closes the game-modes popup at once and starts the day's climb.
    void OnBtnClicked_daily();

protected:
    /// Shows the stored record.
    void InitContent() override;
};

}  // namespace game
