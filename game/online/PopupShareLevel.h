#pragma once

#include <functional>
#include <memory>

#include "game/data/CustomLevelDataItem.h"
#include "game/ui/PopupBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// Shares one of the player's levels: shows a "sharing" panel while the level is uploaded, then
/// the success or the failure panel; where there is no level server to share through, the panel that says
/// sharing needs a connection, and nothing is sent. The ok button closes it; an upload still running goes on,
/// and its outcome still switches the panel.
class PopupShareLevel : public PopupBase {
public:
    engine::Ref<engine::GameObject> objSharing;          ///< shown while the upload runs
    engine::Ref<engine::GameObject> objShareSuccess;     ///< shown after a successful upload
    engine::Ref<engine::GameObject> objShareFail;        ///< shown after a failed upload
    engine::Ref<engine::GameObject> objNeedsConnection;  ///< shown at once where there is no server to share through
    engine::Ref<engine::Text> txtVerified;               ///< whether the level goes out verified

    static constexpr const char* kVerified = "Verified: its winning run goes with it.";
    static constexpr const char* kNotVerified = "Not verified: use Verify in the editor.";
    static constexpr const char* kNeedsConnection =
        "Sharing levels needs a\nconnection to a level server.\nYour level stays\non this device.";

    /// Starts sharing a level: the sharing panel, then the upload's outcome.
    void SetData(const std::shared_ptr<CustomLevelDataItem>& levelData);
    /// Closes the popup with its animation (once per opening).
    void OnBtnClicked_ok();

    /// Uploads a level through the sharing service (MyOnlineDb) and reports the outcome (true on
    /// success) through `done`, on the main thread; without a service it fails at once.
    void UploadLevel(const std::shared_ptr<CustomLevelDataItem>& levelData, std::function<void(bool isSuccess)> done);

    void OnShowPopup() override;

private:
    void SetActivePanel(engine::GameObject* obj);

    bool closing = false;
};

}  // namespace game
