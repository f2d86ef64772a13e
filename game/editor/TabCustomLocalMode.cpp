/*
 * Fills the own-levels list from storage, or with an empty list when there is no storage, and
 * reloads it after a deletion so the cards match the store.
 */
#include "game/editor/TabCustomLocalMode.h"

#include "game/data/MyStorage.h"
#include "game/editor/LV_CustomLevel.h"

namespace game {

void TabCustomLocalMode::RefreshList() {
    LV_CustomLevel* list = lvLevels.Get();
    MyStorage* storage = MyStorage::Instance.Get();
    if (list == nullptr) return;
    StartRoutine(list->SetData(storage != nullptr ? storage->CustomLevelData().listLevels : CustomLevelList{}));
}

void TabCustomLocalMode::DeleteItem(const CustomLevelDataItem& itemModel) {
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->CustomLevelData().DeleteLevel(itemModel);
    RefreshList();
}

}  // namespace game
