#include "game/normal/PopupPlayPassNormalMode.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/LevelBestTimes.h"
#include "game/ui/ObjStarFly.h"
#include "game/util/MyUtils.h"
#include "game/util/ObjectPool.h"

namespace game {

namespace {

// A UI object is laid out only when drawn; its world position must be current before it is read
// or used as a parent's placement.
void EnsureLaidOut(engine::GameObject& obj) {
    if (const auto* rt = obj.GetComponent<engine::RectTransform>()) rt->EnsureLayout();
}

}  // namespace

void PopupPlayPassNormalMode::SetData(int collectedStars, bool hasNext, std::function<void()> nextLvl,
                                      std::function<void()> replay, std::function<void()> home) {
    PopupPlayFail::SetData(std::move(replay), std::move(home));
    actionNextLvl = std::move(nextLvl);
    hasNextLvl = hasNext;
    if (engine::Button* btn = btnNextLvl.Get()) MyUtils::SetBtnActive(*btn, hasNextLvl);
    // A showing that follows before the earlier stars have all flown must not mix with them.
    if (spawnStarsRoutine != 0) StopRoutine(spawnStarsRoutine);
    spawnStarsRoutine = StartRoutine(SpawnStars(collectedStars));
}

void PopupPlayPassNormalMode::OnBtnClick_nextLvl() {
    // The greyed button never clicks; a direct call must not pretend there is a next level either.
    if (!hasNextLvl) return;
    ClosePopup(actionNextLvl);
}

void PopupPlayPassNormalMode::SetRun(int ticks, bool newBest, std::function<void()> watch) {
    actionWatch = std::move(watch);
    if (engine::Text* label = txtTime.Get()) {
        label->gameObject().SetActive(ticks > 0);
        label->text = (newBest ? "New best: <color=yellow>" : "Time: <color=yellow>") + FormatTicks(ticks) + "</color>";
    }
    if (engine::GameObject* badge = objNewBest.Get()) badge->SetActive(newBest && ticks > 0);
    if (engine::Button* btn = btnWatch.Get()) MyUtils::SetBtnActive(*btn, static_cast<bool>(actionWatch));
}

void PopupPlayPassNormalMode::OnBtnClicked_watch() {
    if (!actionWatch) return;
    ClosePopup(actionWatch);
}

engine::Routine PopupPlayPassNormalMode::SpawnStars(int collectedStars) {
    if (ObjectPool* pool = poolStarFly.Get()) pool->DespawnAll();
    co_await engine::WaitSeconds{scaleAnimCfg.timeScale};
    for (int i = 0; i < collectedStars; ++i) {
        ObjectPool* pool = poolStarFly.Get();
        engine::GameObject* slots = starsParent.Get();
        // There is no slot beyond the last one to fly a star into.
        if (!pool || !pool->prefab || !slots || i >= slots->transform().ChildCount()) break;
        engine::GameObject& slot = slots->transform().GetChild(i).gameObject();
        engine::GameObject& starObj = pool->Spawn();
        EnsureLaidOut(slot);
        if (engine::Transform* parent = starObj.transform().Parent()) EnsureLaidOut(parent->gameObject());
        starObj.transform().SetPosition(slot.transform().Position());
        if (ObjStarFly* star = starObj.GetComponent<ObjStarFly>()) star->PlayFx(i);
        co_await engine::WaitSeconds{spawnStarsRate};
    }
    spawnStarsRoutine = 0;
}

}  // namespace game
