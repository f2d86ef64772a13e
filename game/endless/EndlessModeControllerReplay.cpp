// The endless controller's replays and results: a watched run handed over, the daily course's own
// generator, and the result popups of the endless and the daily climb.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/data/DailyClimbData.h"
#include "game/data/MyStorage.h"
#include "game/endless/EndlessModeController.h"
#include "game/endless/PopupDailyClimbResult.h"
#include "game/endless/PopupPlayFailEndlessResult.h"
#include "game/gameplay/ReplayBook.h"
#include "game/gameplay/ReplayWatchBar.h"
#include "game/services/GameServiceIds.h"
#include "game/services/MyGameServices.h"
#include "game/ui/PopupManager.h"

namespace game {

std::optional<Replay> EndlessModeController::TakePending() const {
    if (!ReplayPlayback::Pending) return std::nullopt;
    std::optional<Replay> watch = std::exchange(ReplayPlayback::Pending, std::nullopt);
    if (watch->identity.course == ReplayCourse::Numbered) {
        engine::log::Info("replay", "not played: a replay of ", watch->identity.Describe(),
                          ", not of an endless climb");
        return std::nullopt;
    }
    return watch;
}

void EndlessModeController::SpawnLayersOfCourse() {
    if (course.course != ReplayCourse::Daily) {
        SpawnLayers();
        return;
    }
    engine::Random& shared = engine::Random::Global();
    const engine::Random kept = shared;
    shared = courseRandom;
    SpawnLayers();
    courseRandom = shared;
    shared = kept;
}

void EndlessModeController::OnDestroy() {
    EndWatch();
}

void EndlessModeController::EndWatch() {
    playback.Stop();
    if (ReplayWatchBar* bar = ReplayWatchBar::Instance.Get()) bar->Hide();
}

void EndlessModeController::ShowResultPopup() {
    recorder.Finish({false, 0, playerDist, 0});
    const Replay& run = recorder.Result();
    MyStorage* storage = MyStorage::Instance.Get();
    ResultShown result;
    result.dist = playerDist;
    result.shown = true;
    const bool daily = course.course == ReplayCourse::Daily;
    if (daily) {
        // A run begun before midnight counts for the day it was begun on.
        const std::string runDate = DateText(static_cast<int>(course.content));
        DailyClimbData days = DailyClimbData::Load();
        result.newBest = days.OfferDistance(runDate, playerDist);
        if (result.newBest) days.Save();
        result.maxDist = days.Of(runDate).best;
        result.yesterday = days.Of(PreviousDate(runDate).value_or("")).best;
    } else {
        result.maxDist = storage ? storage->GetEndlessRecord() : 0;  // the record before this run
        result.newBest = result.dist > result.maxDist;
    }
    // The daily key keeps one day's best: a run of a day already past does not take today's place.
    const bool keepable = !recorder.ScreenChanged();
    if (!keepable)
        engine::log::Info("replay", "the screen changed shape during the ", course.Describe(), " run: it is not kept");
    const bool today = !daily || DateNumber(TodayText()) == static_cast<int>(course.content);
    if (keepable && today) ReplayBook::Offer(run, recorder.Track());
    // The day's board takes a revived run's climb up to its first fall: the revive's advertisement is not seen there.
    // It gets the run cut where the body was last in play before that fall, as a run that ended there is.
    const int boardDist = isRevived ? distAtFirstFall : playerDist;
    if (daily && result.newBest && keepable && today && boardDist > 0 && dailyBoard.post && dailyBoard.available &&
        dailyBoard.available()) {
        Replay boardRun = run;
        if (isRevived) {
            boardRun.ticks.resize(std::min(boardRun.ticks.size(), ticksAtFirstFall));
            boardRun.revives.clear();
            boardRun.outcome = {false, 0, distAtFirstFall, boardRun.PlayedTicks()};
        }
        dailyBoard.post(boardRun, boardDist);
    }
    if (keepable) {
        lastRun = run;
    } else {
        lastRun.reset();
    }
    lastResult = result;
    ShowResult(result);
    if (daily) return;  // the day's climb has a best of its own, not the record or the leaderboard
    if (storage) storage->SetEndlessRecord(playerDist);
    if (MyGameServices* services = MyGameServices::Instance.Get()) {
        services->PostScore(GameServiceIds::leaderboard_endless_distance(), playerDist);
    }
}

void EndlessModeController::ShowResult(const ResultShown& result) {
    PopupManager* popups = PopupManager::Instance.Get();
    if (!popups) return;
    const engine::Ref<EndlessModeController> self(this);
    auto replay = [self] {
        if (self) self->OnPlay();
    };
    auto home = [self] {
        if (self) self->OnHome();
    };
    std::function<void()> watch;
    if (lastRun) {
        watch = [self] {
            if (self) self->OnWatch();
        };
    }
    if (course.course == ReplayCourse::Daily) {
        if (auto* popup = popups->ShowPopup<PopupDailyClimbResult>()) {
            popup->SetData(result.dist, result.maxDist, result.yesterday, result.newBest, replay, home);
            popup->SetWatch(std::move(watch));
            std::function<void()> board;
            if (dailyBoard.open && dailyBoard.available && dailyBoard.available()) {
                board = [open = dailyBoard.open, date = DateText(static_cast<int>(course.content))] { open(date); };
            }
            popup->SetBoard(std::move(board));
        }
        return;
    }
    if (auto* popup = popups->ShowPopup<PopupPlayFailEndlessResult>()) {
        popup->SetData(result.dist, result.maxDist, replay, home);
        popup->SetWatch(std::move(watch));
    }
}

void EndlessModeController::OnWatch() {
    if (!lastRun) return;
    ReplayPlayback::Pending = *lastRun;
    OnPlay();
}

void EndlessModeController::StopWatching() {
    if (!playback.Playing()) return;
    EndWatch();
    recorder.Clear();
    watchLeft = true;
    // The body leaves with the watch: left alone it would fall on, die and report.
    if (MyPlayer* body = player.Get()) body->gameObject().SetActive(false);
    if (lastResult.shown) ShowResult(lastResult);
}

}  // namespace game
