/*
 * Lets the player confirm placing a block of a chosen kind or back out. SetData stores the kind
 * and lines the button up; a press then spawns through the editor and closes. One flag, cleared at
 * each opening, lets only the first press count.
 */
#include "game/editor/PopupBlockOnMenuAction.h"

#include "engine/ui/RectTransform.h"
#include "game/editor/EditModeController.h"
#include "game/util/MyUtils.h"

namespace game {

void PopupBlockOnMenuAction::OnShowPopup() {
    PopupBase::OnShowPopup();
    deploying = false;
}

void PopupBlockOnMenuAction::SetData(float btnDeployPosX, BuildingBlockId id) {
    blockId = id;
    engine::GameObject* button = btnDeploy.Get();
    if (button == nullptr) return;
    auto* rt = button->GetComponent<engine::RectTransform>();
    if (rt == nullptr) {
        engine::Vector3 p = button->transform().Position();
        p.x = btnDeployPosX;
        button->transform().SetPosition(p);
        return;
    }
    // The layout owns a rect's position: the move goes into its anchored position, in its parent's units.
    rt->EnsureLayout();
    const engine::Transform* parent = button->transform().Parent();
    const float scale = parent != nullptr ? parent->LossyScale().x : 1.0f;
    if (scale == 0.0f) return;
    // The world distance is divided by the parent's scale to get anchored units: from x 200 to 300
    // under a scale of 2 adds 50.
    rt->anchoredPosition.x += (btnDeployPosX - button->transform().Position().x) / scale;
}

void PopupBlockOnMenuAction::OnBtnClick_deploy() {
    if (deploying) return;
    deploying = true;
    const engine::Ref<PopupBlockOnMenuAction> self(this);
    // The popup may be destroyed during the frame's wait, so the callback holds a Ref and checks
    // it first.
    MyUtils::FrameDelayExec(*this, 1, [self] {
        if (!self) return;
        if (EditModeController* editor = EditModeController::Instance.Get()) editor->SpawnBlock(self->blockId);
        self->ClosePopupImmediate();
    });
}

void PopupBlockOnMenuAction::OnBtnClicked_cancel() {
    if (deploying) return;
    deploying = true;
    ClosePopup();
}

}  // namespace game
