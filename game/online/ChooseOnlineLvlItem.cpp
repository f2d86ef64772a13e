/*
 * Fills a shared level's card and handles its buttons. SetItemInfo lets the base card write its
 * texts, then trims them and adds counts and the verified marks. Watching a proof hands the
 * decoded replay and the level over in static fields before the preview mode starts, while
 * download and hide go through the online tab's instance.
 */
#include "game/online/ChooseOnlineLvlItem.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/editor/PreviewModeController.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/Replay.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/online/TabCustomOnlineMode.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupManager.h"

namespace game {

namespace {

/// Shortens a one-line text that is wider than its rect to what fits, followed by an ellipsis. Measured with the
/// renderer's font once anything has been drawn, estimated before.
void FitOnOneLine(engine::Text& label) {
    auto* rt = label.GetComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    // The width is read next, and it is current only once the layout has run.
    rt->EnsureLayout();
    const float width = rt->Width();
    if (width <= 0.0f || label.PreferredWidth() <= width) return;
    std::string kept = label.text;
    while (!kept.empty()) {
        // Drop the last UTF-8 character: its continuation bytes, then its lead byte.
        while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) kept.pop_back();
        // A two-byte character such as C3 A9 loses A9 in the loop above and C3 here, so no broken
        // sequence is ever measured. If nothing fits, the ellipsis alone remains.
        if (!kept.empty()) kept.pop_back();
        label.text = kept + "\xE2\x80\xA6";  // U+2026
        if (label.PreferredWidth() <= width) return;
    }
}

}  // namespace

std::string ChooseOnlineLvlItem::CountLabel(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void ChooseOnlineLvlItem::SetItemInfo() {
    ChooseCustomLvlItem::SetItemInfo();
    // Shared names come from anywhere: a long one is cut to its line rather than run off the card.
    if (engine::Text* name = txtLvlName.Get()) FitOnOneLine(*name);
    if (engine::Text* author = txtAuthor.Get()) FitOnOneLine(*author);
    const CustomLevelDataItem* level = model.get();
    if (engine::Text* blocks = txtBlockCount.Get()) {
        blocks->text = CountLabel(level != nullptr ? level->listBlocks.size() : 0, "block", "blocks");
    }
    if (engine::Text* stars = txtStarCount.Get()) {
        stars->text = CountLabel(level != nullptr ? static_cast<std::size_t>(level->TotalStars()) : 0, "star", "stars");
    }
    // The mark alone is not enough: without a proof there would be nothing for the watch button to
    // play.
    const bool verified = level != nullptr && level->verified && !level->proof.empty();
    if (engine::GameObject* badge = objVerified.Get()) badge->SetActive(verified);
    if (engine::GameObject* watch = btnWatchProof.Get()) watch->SetActive(verified);
}

void ChooseOnlineLvlItem::OnBtnClicked_watchProof() {
    if (!model || !model->verified) return;
    ReplayDecoded decoded = Replay::FromText(model->proof);
    // A proof that does not decode ends here, before any static field is touched or a popup
    // closed.
    if (!decoded.replay) {
        PopupConfirm::ShowOkConfirm("This level's winning run cannot be played.", nullptr);
        return;
    }
    ReplayPlayback::Pending = std::move(decoded.replay);
    PreviewModeController::LevelData = model;
    // Cleared so that a start height left by an earlier preview does not carry over into this one.
    PreviewModeController::PlayFromHeight.reset();
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->ClosePopup();
    GameModeController::StartGame(GameMode::PreviewLevel, navGameMode);
}

void ChooseOnlineLvlItem::OnBtnClicked_download() {
    if (!model) return;
    if (TabCustomOnlineMode* tab = TabCustomOnlineMode::Instance.Get()) tab->DownloadLevel(*model);
    PopupConfirm::ShowOkConfirm("Download successfully.", nullptr);
}

void ChooseOnlineLvlItem::OnBtnClicked_invisible() {
    if (!model) return;
    // The callback runs after this method has returned, so it shares ownership of the level asked
    // about instead of reading the card's model, which may have changed by then.
    const std::shared_ptr<CustomLevelDataItem> level = model;
    PopupConfirm::ShowYesNoConfirm(
        "Do you want to hide this level?",
        [level] {
            if (TabCustomOnlineMode* tab = TabCustomOnlineMode::Instance.Get()) tab->HideLevel(*level);
        },
        nullptr);
}

}  // namespace game
