/*
 * Drives the online tab from request to list. Each showing asks MyOnlineDb for levels and starts
 * WaitHasData, which waits until MyStorage holds a batch and then hands the levels to
 * SetStatusData, the one place that switches between list and waiting message.
 */
#include "game/online/TabCustomOnlineMode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/MyStorage.h"
#include "game/editor/LV_CustomLevel.h"
#include "game/online/MyOnlineDb.h"

namespace game {

void TabCustomOnlineMode::InitContent() {
    if (MyOnlineDb* service = MyOnlineDb::Instance.Get()) service->DownloadCustomLevels();
    // Ends the wait of an earlier showing, and any list filling SetStatusData started on this tab,
    // before a new wait begins.
    StopAllRoutines();
    StartRoutine(WaitHasData());
}

engine::Routine TabCustomOnlineMode::WaitHasData() {
    if (const MyOnlineDb* service = MyOnlineDb::Instance.Get(); service != nullptr && service->NeedsConnection()) {
        if (LV_CustomLevel* list = lvLevels.Get()) list->gameObject().SetActive(false);
        if (engine::Text* waiting = txtDownloading.Get()) waiting->gameObject().SetActive(false);
        if (engine::Text* message = txtNeedsConnection.Get()) message->gameObject().SetActive(true);
        co_return;
    }
    // An earlier showing may have left this message visible.
    if (engine::Text* message = txtNeedsConnection.Get()) message->gameObject().SetActive(false);
    SetStatusData(std::nullopt);
    co_await engine::WaitSeconds{waitBeforeList};
    // Tests the whole stored batch, hidden levels included. If the player has hidden them all, the
    // wait still ends and SetStatusData keeps the waiting message.
    co_await engine::WaitUntil{[] {
        MyStorage* storage = MyStorage::Instance.Get();
        return storage != nullptr && !storage->OnlineLevelData().listLevels.empty();
    }};
    // The storage is looked up again because it may have gone while the routine was suspended.
    if (MyStorage* storage = MyStorage::Instance.Get()) SetStatusData(storage->OnlineLevelData().ListShowedLevels());
}

void TabCustomOnlineMode::SetStatusData(const std::optional<CustomLevelList>& data) {
    const bool showList = data.has_value() && !data->empty();
    LV_CustomLevel* list = lvLevels.Get();
    if (list != nullptr) list->gameObject().SetActive(showList);
    if (engine::Text* waiting = txtDownloading.Get()) waiting->gameObject().SetActive(!showList);
    if (showList && list != nullptr) StartRoutine(list->SetData(*data));
}

void TabCustomOnlineMode::DownloadLevel(const CustomLevelDataItem& item) {
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->CustomLevelData().DownloadLevel(item);
}

void TabCustomOnlineMode::HideLevel(const CustomLevelDataItem& item) {
    MyStorage* storage = MyStorage::Instance.Get();
    if (storage == nullptr) return;
    // Hiding comes first, so the list fetched next already lacks the level.
    storage->OnlineLevelData().HideLevel(item);
    SetStatusData(storage->OnlineLevelData().ListShowedLevels());
}

}  // namespace game
