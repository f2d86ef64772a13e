/*
 * Runs one level check at a time and shows how it ends. SetData starts a LevelVerifyJob, Update
 * polls it each frame, and Finish turns its result into a status text and, for a found run, into
 * the level's proof. The job pointer is also the popup's state: while it is set a search is
 * running and OK is refused, and resetting it ends the search.
 */
#include "game/editor/PopupVerifyLevel.h"

#include <algorithm>
#include <utility>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void PopupVerifyLevel::SetData(std::shared_ptr<CustomLevelDataItem> levelToVerify, std::function<void()> marked) {
    // An earlier search is ended before the level it was started for is replaced.
    job.reset();
    answered = false;
    level = std::move(levelToVerify);
    onMarked = std::move(marked);
    if (engine::Text* status = txtStatus.Get()) status->text = kSearching;
    if (engine::RectTransform* fill = barFill.Get()) fill->anchorMax.x = 0.0f;
    ShowRunning(true);
    if (level) job = std::make_unique<LevelVerifyJob>(RegisteredLevelVerifier(), *level);
}

void PopupVerifyLevel::Update() {
    if (!job) return;
    // The right anchor is a share of the parent's width, so a progress of 0.25 fills a quarter of
    // the bar; the clamp keeps it from running past either end.
    if (engine::RectTransform* fill = barFill.Get()) fill->anchorMax.x = std::clamp(job->Progress(), 0.0f, 1.0f);
    if (job->Done()) Finish();
}

void PopupVerifyLevel::Finish() {
    // Result and hash are copied out first because the reset below destroys the job that holds
    // them.
    const LevelVerifyResult result = job->Result();
    const uint32_t verifiedHash = job->ContentHash();
    job.reset();
    ShowRunning(false);
    std::string text;
    switch (result.outcome) {
        case LevelVerifyResult::Outcome::Found:
            // The level cannot change while the popup is open; should it have, the run proves other blocks.
            if (level && level->ContentHash() == verifiedHash) {
                // The proof is stored before the callback runs, so whoever listens already finds
                // the level marked.
                level->MarkVerified(result.proof);
                if (onMarked) onMarked();
                text = kVerified;
            } else {
                text = kNotFound;
            }
            break;
        case LevelVerifyResult::Outcome::NotFound:
            text = kNotFound;
            break;
        case LevelVerifyResult::Outcome::Unwinnable:
            text = kUnwinnable;
            break;
        case LevelVerifyResult::Outcome::Unplayable:
            text = result.message;
            break;
        case LevelVerifyResult::Outcome::Cancelled:
            text = "Stopped. The level stays unverified.";
            break;
    }
    if (engine::Text* status = txtStatus.Get()) status->text = text;
}

void PopupVerifyLevel::ShowRunning(bool running) {
    if (engine::GameObject* bar = objBar.Get()) bar->SetActive(running);
    if (engine::GameObject* cancel = objCancel.Get()) cancel->SetActive(running);
    if (engine::GameObject* ok = objOk.Get()) ok->SetActive(!running);
}

void PopupVerifyLevel::OnBtnClicked_cancel() {
    if (answered || IsClosing()) return;
    answered = true;
    job.reset();  // cancels and waits for the worker, which stops at its next step
    ClosePopup();
}

void PopupVerifyLevel::OnBtnClicked_ok() {
    if (answered || IsClosing() || job) return;
    answered = true;
    ClosePopup();
}

void PopupVerifyLevel::OnDisable() {
    // Covers the ways of leaving that press no button; after Cancel or a result the job is already
    // gone and this does nothing.
    job.reset();
}

}  // namespace game
