#include "game/normal/NormalModeController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/data/LevelBestTimes.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/ReplayBook.h"
#include "game/gameplay/ReplayWatchBar.h"
#include "game/gameplay/UserInput.h"
#include "game/normal/PopupPlayPassNormalMode.h"
#include "game/services/AudioKey.h"
#include "game/services/MyAds.h"
#include "game/services/MyAudioManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPlayFail.h"
#include "game/util/MyUtils.h"
#include "game/util/Tags.h"

namespace game {

namespace {

/// Objects of a tree carrying a tag (a star may ride on a rope, deeper than the level's children).
int CountTagged(const engine::GameObject& obj, engine::Tag tag) {
    int n = obj.CompareTag(tag) ? 1 : 0;
    for (const auto& child : obj.Children()) n += CountTagged(*child, tag);
    return n;
}

}  // namespace

void NormalModeController::OnEnable() {
    if (MyAds* ads = MyAds::Instance.Get()) ads->ShowInterstitialAds();
}

void NormalModeController::OnDisable() {
    if (MyAds* ads = MyAds::Instance.Get()) ads->ShowInterstitialAds();
}

void NormalModeController::StartALevel() {
    const int nLevels = levelConfig ? levelConfig->NLevels() : 0;
    // The level list only offers existing levels; a number from anywhere else (a stale value, a
    // tool) plays the nearest real level instead of building nothing, and the stars it earns are
    // stored for the level actually played.
    if (nLevels > 0) SelectedLvl = std::clamp(SelectedLvl, 1, nLevels);
    if (engine::Text* label = txtLevel.Get()) {
        label->text = "Level: <color=yellow>" + std::to_string(SelectedLvl) + "</color>";
    }
    if (engine::GameObject* hint = objHint.Get()) {
        hint->SetActive(false);  // each start is a fresh showing, also of a hint that was fading
        hint->SetActive(SelectedLvl == 1);
    }
    collectedStars = 0;
    if (engine::GameObject* old = objCurrentLvl.Get()) engine().Destroy(*old);
    if (engine::GameObject* old = objPlayer.Get()) engine().Destroy(*old);
    if (GhostBody* old = ghost.Get()) engine().Destroy(old->gameObject());
    objCurrentLvl.Reset();
    objPlayer.Reset();
    ghost.Reset();

    // A replay handed over plays this attempt; the attempt is recorded either way. Both read the shared
    // random generator before the level is built (its ropes start at random points).
    EndWatch();
    watchLeft = false;
    UserInput* input = UserInput::Instance.Get();
    if (std::optional<Replay> watch = std::exchange(ReplayPlayback::Pending, std::nullopt)) {
        if (const std::string why = watch->CheckCourse(Identity()); why.empty()) {
            playback.Begin(std::move(*watch), engine(), input);
        } else {
            engine::log::Info("replay", "not played: ", why);
        }
    }
    recorder.Begin(Identity(), engine(), input);

    if (const engine::Template* lvl = levelConfig ? levelConfig->GetLvlPrefab(SelectedLvl) : nullptr) {
        objCurrentLvl = &engine().Instantiate(*lvl, &transform());
    }
    if (playerPrefab) objPlayer = &engine().Instantiate(*playerPrefab, CalculatePlayerPos(), 0.0f, &transform());
    levelStars = 0;
    if (const engine::GameObject* level = objCurrentLvl.Get()) levelStars = CountTagged(*level, tags::kStar);
    ShowStars(false);

    if (playback.Playing()) {
        MyPlayer* body = objPlayer ? objPlayer->GetComponent<MyPlayer>() : nullptr;
        if (body) body->SetHDir({static_cast<float>(playback.Played().startDir), 0.0f});
        if (ReplayWatchBar* bar = ReplayWatchBar::Instance.Get()) {
            const engine::Ref<NormalModeController> self(this);
            bar->Show(
                "Level " + std::to_string(SelectedLvl), playback.Speed(),
                [self](int speed) {
                    if (self) self->playback.SetSpeed(speed);
                },
                [self] {
                    if (self) self->StopWatching();
                });
        }
    } else {
        ghost = GhostBody::StartBest(ghostPrefab, gameObject(), Identity());
    }
}

ReplayIdentity NormalModeController::Identity() const {
    return ReplayIdentity::Numbered(SelectedLvl, levelConfig ? levelConfig->ContentHash(SelectedLvl) : 0u);
}

void NormalModeController::Update() {
    MyPlayer* body = objPlayer ? objPlayer->GetComponent<MyPlayer>() : nullptr;
    recorder.Tick(engine(), UserInput::Instance.Get(), body);
    if (playback.Playing()) (void)playback.Tick(engine());
}

void NormalModeController::OnDestroy() {
    EndWatch();
}

void NormalModeController::EndWatch() {
    playback.Stop();
    if (ReplayWatchBar* bar = ReplayWatchBar::Instance.Get()) bar->Hide();
}

void NormalModeController::ShowStars(bool pop) {
    if (engine::GameObject* counter = objStars.Get()) counter->SetActive(levelStars > 0);
    if (engine::Text* label = txtStars.Get()) {
        label->text = "<color=yellow>" + std::to_string(collectedStars) + "</color>/" + std::to_string(levelStars);
    }
    engine::GameObject* counter = objStars.Get();
    if (!pop || counter == nullptr) return;
    // A star is the best moment of a climb: the counter jumps as it takes it.
    const engine::Ref<engine::GameObject> target(counter);
    engine::Tweens::KillTweensOf(*counter);
    counter->transform().SetLocalScale(engine::Vector3::One());
    engine::Tweens::CreateSequence()
        .SetLink(target)
        .Append(engine::Tweens::ScaleUniform(target, 1.25f, 0.09f).SetEase(engine::Ease::OutQuad))
        .Append(engine::Tweens::ScaleUniform(target, 1.0f, 0.3f).SetEase(engine::Ease::OutBack));
}

engine::Vector3 NormalModeController::CalculatePlayerPos() {
    engine::GameObject* level = objCurrentLvl.Get();
    const engine::GameObject* start = nullptr;
    float lowestY = 0.0f;
    if (level) {
        for (const auto& child : level->Children()) {
            if (!child->CompareTag(tags::kBounce)) continue;
            const float y = child->transform().Position().y;
            if (!start || y < lowestY) {  // strictly lower: the first of equally low blocks stays
                start = child.get();
                lowestY = y;
            }
        }
    }
    // Every level is authored with a start block. One without (or no level at all) still gets its
    // body: above the level's origin (the controller's without a level), so the attempt plays out.
    engine::Vector3 base = transform().Position();
    if (start) {
        base = start->transform().Position();
    } else if (level) {
        base = level->transform().Position();
    }
    return {base.x, base.y + startPlayerPosY, PlayerPrefabDepth()};
}

float NormalModeController::PlayerPrefabDepth() {
    if (!playerPrefab) return 0.0f;
    if (depthOf != playerPrefab) {
        // A template is only a recipe; its root's depth is known once built.
        playerDepth = MyUtils::TemplateRootDepth(*this, *playerPrefab);
        depthOf = playerPrefab;
    }
    return playerDepth;
}

void NormalModeController::OnCollectStar() {
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) {
        audio->PlaySound(static_cast<AudioKey>(static_cast<int>(AudioKey::COLLECT_STAR_1) + collectedStars));
    }
    collectedStars += 1;
    ShowStars(true);
}

void NormalModeController::OnFail() {
    if (watchLeft) return;  // the report of a watch the player left
    recorder.Finish({false, collectedStars, recorder.ClimbedMetres(), 0});
    if (playback.Playing()) {
        const bool wonWhenRecorded = playback.Played().outcome.won;
        if (recorder.Result().outcome != playback.Played().outcome) {
            engine::log::Warn("replay", "the watched run of level ", SelectedLvl, " did not end as recorded");
        }
        EndWatch();
        if (wonWhenRecorded) {
            ShowPass(lastPass);
            return;
        }
        ShowFail();  // the failed run watched: its popup again, as it was
        return;
    }
    lastFail = {SelectedLvl, recorder.ClimbedMetres(), RopeHeight()};
    // A run of a screen that changed shape would not play back as it went.
    if (recorder.ScreenChanged()) {
        lastFailed.reset();
    } else {
        lastFailed = recorder.Result();
    }
    ShowFail();
}

float NormalModeController::RopeHeight() {
    float rope = -std::numeric_limits<float>::infinity();
    for (const engine::GameObject* obj : engine().FindWithTag(tags::kWinRope))
        rope = std::max(rope, obj->transform().Position().y);
    return std::isfinite(rope) ? rope - CalculatePlayerPos().y : 0.0f;
}

void NormalModeController::ShowFail() {
    PopupManager* manager = PopupManager::Instance.Get();
    PopupPlayFail* popup = manager ? manager->ShowPopup<PopupPlayFail>() : nullptr;
    if (!popup) return;
    const engine::Ref<NormalModeController> self(this);
    popup->SetData(
        [self] {
            if (self) self->OnPlay();
        },
        [self] {
            if (self) self->OnHome();
        });
    popup->SetClimb(PopupPlayFail::ClimbText(lastFail.metres, lastFail.ropeHeight));
    popup->SetWatch(lastFailed ? std::function<void()>([self] {
        if (self) self->OnWatchFailed();
    })
                               : std::function<void()>());
}

void NormalModeController::OnWatchFailed() {
    if (!lastFailed) return;
    ReplayPlayback::Pending = *lastFailed;
    SelectedLvl = lastFail.level;
    OnPlay();
}

void NormalModeController::OnSuccess() {
    if (watchLeft) return;  // the report of a watch the player left
    const int nLevels = levelConfig ? levelConfig->NLevels() : 0;
    const bool hasNextLvl = SelectedLvl < nLevels;
    recorder.Finish({true, collectedStars, recorder.ClimbedMetres(), 0});
    const Replay& run = recorder.Result();
    if (playback.Playing()) {
        // A watch stores nothing: the pass popup comes again as it was.
        if (run.outcome != playback.Played().outcome) {
            engine::log::Warn("replay", "the watched run of level ", SelectedLvl, " did not end as recorded");
        }
        EndWatch();
        if (lastPass.level != SelectedLvl)
            lastPass = {SelectedLvl, collectedStars, hasNextLvl, run.outcome.ticks, false};
        ShowPass(lastPass);
        return;
    }
    bool newBest = false;
    if (MyStorage* storage = MyStorage::Instance.Get()) {
        // One write for all: a kill between the stars and the unlock would leave the next level locked.
        const engine::SettingsBatch together = storage->SaveTogether();
        NormalLevelData& data = storage->NormalLevelData();
        data.SetLvlStar(SelectedLvl, collectedStars);
        if (hasNextLvl) data.SetLvlStar(SelectedLvl + 1, 0);  // keeps the stars of an unlocked one
        LevelBestTimes times = LevelBestTimes::Load();
        newBest = times.Offer(SelectedLvl, run.outcome.ticks);
        if (newBest) times.Save();
        if (!recorder.ScreenChanged()) ReplayBook::Offer(run, recorder.Track());
    }
    if (recorder.ScreenChanged()) {
        engine::log::Info("replay", "the screen changed shape during the run of level ", SelectedLvl,
                          ": it is not kept");
        lastWon.reset();
    } else {
        lastWon = run;
    }
    lastPass = {SelectedLvl, collectedStars, hasNextLvl, run.outcome.ticks, newBest};
    ShowPass(lastPass);
}

void NormalModeController::ShowPass(const PassShown& pass) {
    PopupManager* manager = PopupManager::Instance.Get();
    PopupPlayPassNormalMode* popup = manager ? manager->ShowPopup<PopupPlayPassNormalMode>() : nullptr;
    if (!popup) return;
    const engine::Ref<NormalModeController> self(this);
    const int wonLvl = pass.level;
    popup->SetRun(pass.ticks, pass.newBest,
                  lastWon ? std::function<void()>([self] {
                      if (self) self->OnWatch();
                  })
                          : std::function<void()>());
    popup->SetData(
        pass.stars, pass.hasNextLvl,
        [self, wonLvl] {
            if (self) self->OnNextLevel(wonLvl);
        },
        [self] {
            if (self) self->OnPlay();
        },
        [self] {
            if (self) self->OnHome();
        });
}

void NormalModeController::OnNextLevel(int wonLvl) {
    // The level after the one won, however often the action runs.
    SelectedLvl = wonLvl + 1;
    OnPlay();
}

void NormalModeController::OnPlay() {
    const engine::Ref<NormalModeController> self(this);
    auto rebuild = [self] {
        if (self) self->StartALevel();
    };
    if (MyCamera* cam = MyCamera::Instance.Get()) {
        cam->ResetCam(true, rebuild);
    } else {
        rebuild();  // no camera rig to glide back (a bare scene): rebuild at once
    }
}

void NormalModeController::OnHome() {
    GameModeController::ExitGame();
}

void NormalModeController::OnWatch() {
    if (!lastWon) return;
    ReplayPlayback::Pending = *lastWon;
    SelectedLvl = lastPass.level;
    OnPlay();
}

void NormalModeController::StopWatching() {
    if (!playback.Playing()) return;
    const bool wonWhenRecorded = playback.Played().outcome.won;
    EndWatch();
    recorder.Clear();
    watchLeft = true;
    // The body leaves with the watch: left alone it would fall on, die and report.
    if (engine::GameObject* body = objPlayer.Get()) body->SetActive(false);
    if (wonWhenRecorded) {
        ShowPass(lastPass);
    } else {
        ShowFail();
    }
}

bool NormalModeController::CanRetry() const {
    return !playback.Playing();  // a run watched again ends by its own bar
}

}  // namespace game
