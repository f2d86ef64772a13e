#pragma once

#include "game/data/BuildingBlockId.h"
#include "game/ui/PopupBase.h"

namespace game {

/// The editor's placing confirmation: a button standing above the chosen palette item that
/// places a block of its kind at the centre of the view.
class PopupBlockOnMenuAction : public PopupBase {
public:
    engine::Ref<engine::GameObject> btnDeploy;  ///< the confirm button (a UI object)

    /// Remembers the kind and moves the confirm button to world x `btnDeployPosX` (its height kept).
    void SetData(float btnDeployPosX, BuildingBlockId blockId);
    /// One frame later: places the block and closes. Later presses before that do nothing.
    void OnBtnClick_deploy();
    /// A tap beside the confirmation: closes it, placing nothing.
    void OnBtnClicked_cancel();

    [[nodiscard]] BuildingBlockId BlockId() const { return blockId; }

    void OnShowPopup() override;

private:
    BuildingBlockId blockId = BuildingBlockId::BounceBlockAzure;
    bool deploying = false;
};

}  // namespace game
