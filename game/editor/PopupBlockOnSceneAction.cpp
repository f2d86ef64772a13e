/*
 * Offers moving or removing the block that was tapped. SetData keeps a Ref to the block and places
 * the buttons; each choice passes the block to the editor and closes the popup. The flag cleared
 * in OnShowPopup lets one choice through per opening.
 */
#include "game/editor/PopupBlockOnSceneAction.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "game/editor/EditModeController.h"
#include "game/util/MyUtils.h"

namespace game {

void PopupBlockOnSceneAction::OnShowPopup() {
    PopupBase::OnShowPopup();
    acting = false;
}

void PopupBlockOnSceneAction::SetData(engine::Vector2 screenPos, engine::GameObject* tapped) {
    block = tapped;
    engine::GameObject* parent = btnParent.Get();
    auto* rt = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (rt == nullptr) return;
    const engine::Vector3 scale = transform().LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    // Pixels become canvas units: a tap at (600, 400) under a scale of 2 puts the buttons at (300,
    // 200).
    engine::Vector2 at{screenPos.x / scale.x, screenPos.y / scale.y};
    // Near a side of the screen the buttons move in just far enough to be whole.
    if (const engine::RectTransform* canvas = rt->ParentRect(); canvas != nullptr && edgeMargin > 0.0f) {
        const float width = canvas->Width();
        // The width test keeps the clamp's lower bound below its upper one. With a margin of 120
        // and a width of 800, a tap at 50 moves to 120 and one at 790 to 680.
        if (width > 2.0f * edgeMargin) at.x = std::clamp(at.x, edgeMargin, width - edgeMargin);
    }
    rt->anchoredPosition = at;
}

void PopupBlockOnSceneAction::OnBtnClick_move() {
    if (acting) return;
    acting = true;
    if (EditModeController* editor = EditModeController::Instance.Get()) editor->SetActiveBlocks(false, block.Get());
    ClosePopupImmediate();
}

void PopupBlockOnSceneAction::OnBtnClicked_remove() {
    if (acting) return;
    acting = true;
    const engine::Ref<PopupBlockOnSceneAction> self(this);
    // The Ref guards against the popup being destroyed before the next frame.
    MyUtils::FrameDelayExec(*this, 1, [self] {
        if (!self) return;
        if (EditModeController* editor = EditModeController::Instance.Get()) editor->RemoveBlock(self->block.Get());
        self->ClosePopupImmediate();
    });
}

void PopupBlockOnSceneAction::OnBtnClicked_cancel() {
    if (acting) return;
    acting = true;
    ClosePopup();
}

}  // namespace game
