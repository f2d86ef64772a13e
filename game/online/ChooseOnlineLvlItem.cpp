/*
 * Fills one card of the online level list and runs its buttons. SetItemInfo binds the card to the
 * level in model, hides the old figures and asks SharedLevelRuns for fresh ones; ShowStats then
 * draws them, and Update redraws them when the service's revision moves on. A card can be given
 * another level while a request is under way, so answers carry the level they were asked for, and
 * those about stats and likes also the statsAsked count, to be checked before they touch the card.
 * The two watch buttons hand the run and the level to the preview mode through static fields,
 * which are set before StartGame.
 */
#include "game/online/ChooseOnlineLvlItem.h"

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/LevelBestTimes.h"
#include "game/editor/PreviewModeController.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/Replay.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/SharedLevelRuns.h"
#include "game/online/TabCustomOnlineMode.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupManager.h"
#include "game/util/MyUtils.h"

namespace game {

namespace {

/// Shortens a one-line text that is wider than its rect to what fits, followed by an ellipsis. Measured with the
/// renderer's font once anything has been drawn, estimated before.
void FitOnOneLine(engine::Text& label) {
    auto* rt = label.GetComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    rt->EnsureLayout();
    const float width = rt->Width();
    // A rect with no width yet gives nothing to measure against, so the text stays whole.
    if (width <= 0.0f || label.PreferredWidth() <= width) return;
    std::string kept = label.text;
    while (!kept.empty()) {
        // Drop the last UTF-8 character: its continuation bytes, then its lead byte.
        while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) kept.pop_back();
        // For a final "é" (bytes C3 A9) the inner loop drops A9 and this drops C3, so a character
        // is never cut in half. If even one character with the ellipsis is too wide, the label
        // ends as the ellipsis alone.
        if (!kept.empty()) kept.pop_back();
        label.text = kept + "\xE2\x80\xA6";  // U+2026
        if (label.PreferredWidth() <= width) return;
    }
}

}  // namespace

// Two plays and a clear rate of 50 give "2 plays · 50% cleared"; a single play reads "1 play".
std::string ChooseOnlineLvlItem::StatsLabel(const SharedLevelStats& stats) {
    return CountLabel(static_cast<std::size_t>(stats.plays), "play", "plays") + " \u00B7 " +
           std::to_string(stats.ClearRatePercent()) + "% cleared";
}

// Empty without a record; a record with no holder name shows the time alone, without "by".
std::string ChooseOnlineLvlItem::RecordLabel(const SharedLevelStats& stats) {
    if (!stats.HasRecord()) return {};
    return "Record " + FormatTicks(stats.recordTicks) + (stats.recordHolder.empty() ? "" : " by " + stats.recordHolder);
}

std::string ChooseOnlineLvlItem::CountLabel(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void ChooseOnlineLvlItem::SetItemInfo() {
    // The base call goes first because the cutting below works on the text that the labels hold by
    // then.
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
    // The badge and the watch button need the flag and a stored run together, since the button
    // plays that run.
    const bool verified = level != nullptr && level->verified && !level->proof.empty();
    if (engine::GameObject* badge = objVerified.Get()) badge->SetActive(verified);
    if (engine::GameObject* watch = btnWatchProof.Get()) watch->SetActive(verified);

    // Hidden before the early return below, so a reused card never keeps the previous level's
    // figures while it waits or when no answer will come.
    HideStats();
    // Raised even when nothing is asked, which makes earlier answers stale. If the card shows
    // level A (1), then B (2), then A again (3), the first answer matches the uid but not the
    // count, and is dropped.
    const int asked = ++statsAsked;
    SharedLevelRuns* runs = SharedLevelRuns::Instance.Get();
    if (level == nullptr || level->uid.empty() || runs == nullptr || !runs->KeepsStats()) return;
    const engine::Ref<ChooseOnlineLvlItem> self(this);
    const std::string key = level->uid;
    runs->FetchStats(key, [self, asked, key](std::optional<SharedLevelStats> stats) {
        // An answer for a level this card no longer shows is dropped.
        if (!self || self->statsAsked != asked || !self->model || self->model->uid != key || !stats) return;
        self->ShowStats(*stats);
    });
}

void ChooseOnlineLvlItem::Update() {
    const SharedLevelRuns* runs = SharedLevelRuns::Instance.Get();
    // A negative revision means no figures are on show, so the first display is left to the answer
    // of FetchStats.
    if (runs == nullptr || statsRevision < 0 || runs->Revision() == statsRevision || !model) return;
    if (const SharedLevelStats* stats = runs->Shown(model->uid)) ShowStats(*stats);
}

void ChooseOnlineLvlItem::HideStats() {
    statsRevision = -1;
    if (engine::GameObject* row = objStats.Get()) row->SetActive(false);
    if (engine::GameObject* row = objRecord.Get()) row->SetActive(false);
}

void ChooseOnlineLvlItem::ShowStats(const SharedLevelStats& stats) {
    const SharedLevelRuns* runs = SharedLevelRuns::Instance.Get();
    // Remembering the revision drawn keeps Update from redrawing the same figures each frame.
    statsRevision = runs != nullptr ? runs->Revision() : 0;
    if (engine::GameObject* row = objStats.Get()) row->SetActive(true);
    if (engine::Text* text = txtStats.Get()) text->text = StatsLabel(stats);
    if (engine::Text* likes = txtLikes.Get()) likes->text = std::to_string(stats.likes);
    if (engine::Button* like = btnLike.Get()) MyUtils::SetBtnActive(*like, runs && model && runs->CanLike(model->uid));
    if (engine::GameObject* row = objRecord.Get()) row->SetActive(stats.HasRecord());
    if (engine::Text* record = txtRecord.Get()) {
        record->richText = false;  // the holder's name was typed by another player
        record->text = RecordLabel(stats);
        FitOnOneLine(*record);
    }
}

void ChooseOnlineLvlItem::OnBtnClicked_like() {
    SharedLevelRuns* runs = SharedLevelRuns::Instance.Get();
    if (!model || runs == nullptr || !runs->CanLike(model->uid)) return;
    if (engine::Button* like = btnLike.Get()) MyUtils::SetBtnActive(*like, false);  // one press, one like
    const engine::Ref<ChooseOnlineLvlItem> self(this);
    const std::string key = model->uid;
    // Read without raising it: a like must not make a stats request still under way look stale.
    const int asked = statsAsked;
    runs->Like(key, [self, key, asked](bool taken) {
        if (taken || !self || self->statsAsked != asked || !self->model || self->model->uid != key) return;
        // Not taken: the heart comes back for another try.
        engine::log::Info("online", "the like of ", key, " did not go through");
        const SharedLevelRuns* now = SharedLevelRuns::Instance.Get();
        // CanLike is asked again, as the service's state may have changed while the like was under
        // way.
        if (engine::Button* like = self->btnLike.Get()) MyUtils::SetBtnActive(*like, now && now->CanLike(key));
    });
}

void ChooseOnlineLvlItem::OnBtnClicked_watchRecord() {
    MyOnlineDb* db = MyOnlineDb::Instance.Get();
    if (!model || db == nullptr || recordAsked) return;  // a second press while the run is read starts nothing
    recordAsked = true;
    const engine::Ref<ChooseOnlineLvlItem> self(this);
    // Holding the shared pointer keeps the level alive until the answer and lets the callback
    // compare it with the card's current model.
    const std::shared_ptr<CustomLevelDataItem> level = model;
    db->FetchRecordRun(level->uid, [self, level](std::optional<Replay> run) {
        // Cleared ahead of the checks, so the button works again whatever the answer was.
        if (self) self->recordAsked = false;
        // Pressed on a card that since shows another level (or left the screen): nothing starts.
        if (!self || self->model != level) return;
        // The run must belong to this exact course: one whose identity does not match the hash of
        // the level's present content is refused, as is a missing run.
        if (!run || !run->CheckCourse(ReplayIdentity::Custom(level->ContentHash())).empty()) {
            engine::log::Info("online", "the record of ", level->uid, " cannot be watched");
            return;
        }
        ReplayPlayback::Pending = std::move(run);
        PreviewModeController::WatchTitle = "Record";
        PreviewModeController::LevelData = level;
        // Clears any start height left by an earlier preview.
        PreviewModeController::PlayFromHeight.reset();
        if (PopupManager* popups = PopupManager::Instance.Get()) popups->ClosePopup();
        GameModeController::StartGame(GameMode::PreviewLevel, self->navGameMode);
    });
}

void ChooseOnlineLvlItem::OnBtnClicked_watchProof() {
    if (!model || !model->verified) return;
    ReplayDecoded decoded = Replay::FromText(model->proof);
    // A proof that does not decode ends here, before any of the preview's static fields is
    // changed.
    if (!decoded.replay) {
        PopupConfirm::ShowOkConfirm("This level's winning run cannot be played.", nullptr);
        return;
    }
    ReplayPlayback::Pending = std::move(decoded.replay);
    PreviewModeController::LevelData = model;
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
    // The question is tied to the level shown when it was asked; a card rebound before the answer
    // does not change which level gets hidden.
    const std::shared_ptr<CustomLevelDataItem> level = model;
    PopupConfirm::ShowYesNoConfirm(
        "Do you want to hide this level?",
        [level] {
            // The tab is looked up when the player answers, since it may be gone by then.
            if (TabCustomOnlineMode* tab = TabCustomOnlineMode::Instance.Get()) tab->HideLevel(*level);
        },
        nullptr);
}

}  // namespace game
