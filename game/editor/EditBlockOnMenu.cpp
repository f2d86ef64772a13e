#include "game/editor/EditBlockOnMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/editor/PopupBlockOnMenuAction.h"
#include "game/ui/PopupManager.h"

namespace game {

void EditBlockOnMenu::OnBtnClicked() {
    PopupManager* popups = PopupManager::Instance.Get();
    auto* popup = popups != nullptr ? popups->ShowPopup<PopupBlockOnMenuAction>() : nullptr;
    if (popup == nullptr) return;
    // A UI object is laid out when drawn; the world x must be current when it is read.
    if (const auto* rt = GetComponent<engine::RectTransform>()) rt->EnsureLayout();
    popup->SetData(transform().Position().x, blockId);
}

}  // namespace game
