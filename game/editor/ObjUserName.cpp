/*
 * Keeps a label in step with the player's name and lets the player change it. The dialog's
 * callback writes the new name to the storage, not to the label, which changes only through the
 * name listener.
 */
#include "game/editor/ObjUserName.h"

#include "engine/ui/Text.h"
#include "game/data/MyStorage.h"
#include "game/editor/PopupChangeName.h"
#include "game/ui/PopupManager.h"

namespace game {

void ObjUserName::Start() {
    MyStorage::RegActionChangeUserName(UserNameListener::Of<&ObjUserName::OnChangeUserName>(*this));
}

void ObjUserName::OnDestroy() {
    // Built from the same method and object as in Start, so that it matches the listener
    // registered there.
    MyStorage::UnregActionChangeUserName(UserNameListener::Of<&ObjUserName::OnChangeUserName>(*this));
}

void ObjUserName::OnChangeUserName(const std::string& newUserName) {
    if (engine::Text* label = txtUserName.Get()) {
        // Markup typed into a name is shown as characters, not applied.
        label->richText = false;  // typed by the player
        label->text = newUserName;
    }
}

void ObjUserName::OnClicked_changeName() {
    MyStorage* storage = MyStorage::Instance.Get();
    PopupManager* popups = PopupManager::Instance.Get();
    auto* popup = storage != nullptr && popups != nullptr ? popups->ShowPopup<PopupChangeName>() : nullptr;
    if (popup == nullptr) return;
    popup->SetData(
        "Change username", "Change", "Enter username...", storage->GetUserName(),
        [](const std::string& name) {
            // The storage is looked up again because the callback runs later, when the one found
            // above may be gone.
            if (MyStorage* store = MyStorage::Instance.Get()) store->SetUserName(name);
        },
        true);
}

}  // namespace game
