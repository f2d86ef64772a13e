#pragma once

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/editor/LevelVerifier.h"
#include "game/ui/PopupBase.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

/// The editor's Verify: looks for a winning run of the level on a worker thread while a bar shows how much of the
/// budget is used. A run found marks the level verified and keeps the run with it; none found within the budget
/// says so and marks nothing; Cancel stops the search and closes. Closing the popup any way (leaving the editor
/// too) stops the search and waits for its thread.
class PopupVerifyLevel : public PopupBase {
public:
    engine::Ref<engine::Text> txtStatus;         ///< what is going on, or what came of it
    engine::Ref<engine::RectTransform> barFill;  ///< its width follows the progress
    engine::Ref<engine::GameObject> objBar;      ///< the progress bar, shown while the search runs
    engine::Ref<engine::GameObject> objCancel;   ///< the cancel button, shown while the search runs
    engine::Ref<engine::GameObject> objOk;       ///< the OK button, shown once there is a result

    /// Starts verifying `level`; `onMarked` runs when the level was marked verified.
    void SetData(std::shared_ptr<CustomLevelDataItem> level, std::function<void()> onMarked);
    /// Stops the search and closes, marking nothing.
    void OnBtnClicked_cancel();
    /// Closes after a result.
    void OnBtnClicked_ok();
    /// A search is running.
    [[nodiscard]] bool Running() const { return job != nullptr; }

    /// Texts the popup shows.
    static constexpr const char* kSearching = "Looking for a winning run...";
    static constexpr const char* kVerified = "Verified! A winning run was found; it is kept with the level.";
    static constexpr const char* kNotFound =
        "No winning run was found in the time allowed. The level stays unverified.";
    static constexpr const char* kUnwinnable =
        "This level cannot be won: every way up was tried and none reaches the finish rope.";

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Finish();
    void ShowRunning(bool running);

    std::unique_ptr<LevelVerifyJob> job;
    std::shared_ptr<CustomLevelDataItem> level;
    std::function<void()> onMarked;
    bool answered = false;
};

}  // namespace game
