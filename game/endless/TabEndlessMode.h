#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/TabModeBase.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

/// The endless tab of the game-modes popup: shows the stored record and starts an endless run.
class TabEndlessMode : public TabModeBase {
public:
    engine::Ref<engine::Text> txtRecord;       ///< the stored record
    engine::Ref<engine::Text> txtDaily;        ///< the day's climb: its best so far and the attempts
    engine::Ref<engine::GameObject> objBoard;  ///< opens the day's board; shown only where one can be reached
    /// The day's line's text: it makes room at the line's right for the board's trophy while that shows.
    engine::Ref<engine::RectTransform> rectDailyText;
    /// The day's line's text inset on its sides, and what the text gives up at the right for the board's trophy,
    /// in the canvas's reference units.
    static constexpr float kDailyTextInset = 40.0f;
    static constexpr float kBoardRoom = 64.0f;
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
