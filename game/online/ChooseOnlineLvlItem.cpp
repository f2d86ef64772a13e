#include "game/online/ChooseOnlineLvlItem.h"

#include "engine/ui/Text.h"
#include "game/online/TabCustomOnlineMode.h"
#include "game/ui/PopupConfirm.h"

namespace game {

std::string ChooseOnlineLvlItem::CountLabel(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void ChooseOnlineLvlItem::SetItemInfo() {
    ChooseCustomLvlItem::SetItemInfo();
    const CustomLevelDataItem* level = model.get();
    if (engine::Text* blocks = txtBlockCount.Get()) {
        blocks->text = CountLabel(level != nullptr ? level->listBlocks.size() : 0, "block", "blocks");
    }
    if (engine::Text* stars = txtStarCount.Get()) {
        stars->text = CountLabel(level != nullptr ? static_cast<std::size_t>(level->TotalStars()) : 0, "star", "stars");
    }
}

void ChooseOnlineLvlItem::OnBtnClicked_download() {
    if (!model) return;
    if (TabCustomOnlineMode* tab = TabCustomOnlineMode::Instance.Get()) tab->DownloadLevel(*model);
    PopupConfirm::ShowOkConfirm("Download successfully.", nullptr);
}

void ChooseOnlineLvlItem::OnBtnClicked_invisible() {
    if (!model) return;
    const std::shared_ptr<CustomLevelDataItem> level = model;
    PopupConfirm::ShowYesNoConfirm(
        "Do you want to hide this level?",
        [level] {
            if (TabCustomOnlineMode* tab = TabCustomOnlineMode::Instance.Get()) tab->HideLevel(*level);
        },
        nullptr);
}

}  // namespace game
