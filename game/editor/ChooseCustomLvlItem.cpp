/*
 * Draws one level on a reusable list card and turns the card's buttons into actions on that level.
 * SetData stores the shared level, refreshes the texts, star bar and share look, then rebuilds the
 * thumbnail from pooled pictures, whose places are scaled to the area and clamped by measured
 * picture sizes. Callbacks given to popups keep the level alive by shared pointer, so an answer
 * reaches the level it was asked for even when the card shows another by then. Playing and editing
 * hand the level over through static fields of the target controllers, which are set before
 * StartGame.
 */
#include "game/editor/ChooseCustomLvlItem.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/editor/EditModeController.h"
#include "game/editor/PopupChangeName.h"
#include "game/editor/PreviewModeController.h"
#include "game/editor/TabCustomLocalMode.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/ListBlockConfig.h"
#include "game/look/UIGrayscale.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ProgressBar.h"
#include "game/util/MyUtils.h"
#include "game/util/ObjectPool.h"

namespace game {

// The model is stored first because both calls read it. SetItemInfo is virtual, so a derived
// card's own version runs here. With a null level the texts become empty, the bar shows 0 of 0 and
// the old pictures are despawned.
void ChooseCustomLvlItem::SetData(std::shared_ptr<CustomLevelDataItem> level) {
    model = std::move(level);
    SetItemInfo();
    InitBlocks();
}

void ChooseCustomLvlItem::SetItemInfo() {
    const CustomLevelDataItem* level = model.get();
    // Names are typed by players (here or on other devices): never read as markup.
    if (engine::Text* name = txtLvlName.Get()) {
        name->richText = false;
        name->text = level != nullptr ? level->name : std::string();
    }
    if (engine::Text* author = txtAuthor.Get()) {
        author->richText = false;
        author->text = level != nullptr ? level->author : std::string();
    }
    if (ProgressBar* bar = progressStar.Get()) {
        bar->SetValue(level != nullptr ? level->collectedStars : 0, level != nullptr ? level->TotalStars() : 0);
    }
    if (engine::Button* share = btnShare.Get()) {
        // A card without a level is greyed too. The grey is only a look; the decision is made
        // again in OnBtnClicked_share.
        const float grey = level != nullptr && level->IsEligibleShare() ? 0.0f : 1.0f;
        for (UIGrayscale* g : share->gameObject().GetComponentsInChildren<UIGrayscale>(true)) g->grayscale = grey;
    }
}

engine::Vector2 ChooseCustomLvlItem::BlocksParentSz() {
    // A negative width means "not measured yet". A missing pool or rectangle returns zero without
    // storing it, so a later call measures again.
    if (blocksParentSz.x < 0.0f) {
        const ObjectPool* pool = poolBlocks.Get();
        const auto* rt = pool != nullptr ? pool->GetComponent<engine::RectTransform>() : nullptr;
        if (rt == nullptr) return {0.0f, 0.0f};
        rt->EnsureLayout();
        blocksParentSz = rt->Size();
    }
    return blocksParentSz;
}

// The cache is static and thread-local, so cards on one thread share it. A missing pool or picture
// gives a zero size that is not cached.
engine::Vector2 ChooseCustomLvlItem::GetBlockSz(BuildingBlockId blockId) {
    if (const auto it = dicBlockSz.find(blockId); it != dicBlockSz.end()) return it->second;
    ObjectPool* pool = poolBlocks.Get();
    const engine::Template* tmpl = cfgBlocks != nullptr ? cfgBlocks->GetBlock(blockId) : nullptr;
    if (pool == nullptr || tmpl == nullptr) return {0.0f, 0.0f};
    // A picture of the kind, measured where it is drawn and brought back to the area's units (the
    // card may be scaled by an animation); one made only for this goes back to the pool.
    const std::vector<engine::GameObject*> made = pool->Instances(*tmpl);
    engine::GameObject* picture = made.empty() ? &pool->Spawn(*tmpl) : made.front();
    const engine::Vector2 world = MyUtils::GetRectSizeRecursive(*picture);
    if (made.empty()) pool->Despawn(*picture);
    const engine::Vector3 scale = pool->transform().LossyScale();
    // A picture 3 world units wide in an area scaled by 1.5 is 2 units wide. An axis scaled to 0
    // gives 0 instead of a division by zero.
    const engine::Vector2 size{scale.x != 0.0f ? world.x / scale.x : 0.0f, scale.y != 0.0f ? world.y / scale.y : 0.0f};
    dicBlockSz[blockId] = size;
    return size;
}

// The picture's own size is kept free at the far edge: in an area 200 wide, a picture 40 wide
// asked to stand at x 190 is put at 160. For a picture larger than the area the upper limit
// becomes 0, because std::clamp needs a lower limit that is not above the upper one. Centre kinds
// have only their x fixed; their y is clamped like the others.
engine::Vector2 ChooseCustomLvlItem::ClampBlockPos(BuildingBlockId blockId, engine::Vector2 newPos) {
    const engine::Vector2 blockSz = GetBlockSz(blockId);
    const engine::Vector2 area = BlocksParentSz();
    const float x = IsCenterBlock(blockId) ? 0.0f : std::clamp(newPos.x, 0.0f, std::max(0.0f, area.x - blockSz.x));
    const float y = std::clamp(newPos.y, 0.0f, std::max(0.0f, area.y - blockSz.y));
    return {x, y};
}

bool ChooseCustomLvlItem::IsCenterBlock(BuildingBlockId blockId) {
    return blockId == BuildingBlockId::RopeLineBounce || blockId == BuildingBlockId::RopeLineDestroyH ||
           blockId == BuildingBlockId::RopeWin;
}

void ChooseCustomLvlItem::InitBlocks() {
    ObjectPool* pool = poolBlocks.Get();
    if (pool == nullptr) return;
    // Clearing comes before the test of the model, so a card that gets an empty level or none
    // loses the pictures of the previous one.
    pool->DespawnAll();
    if (!model || model->listBlocks.empty() || cfgBlocks == nullptr) return;
    const auto& blocks = model->listBlocks;
    // The iterators are dereferenced below, which is valid because an empty list has already
    // returned.
    const auto [minX, maxX] = std::minmax_element(blocks.begin(), blocks.end(),
                                                  [](const auto& a, const auto& b) { return a.pos.x < b.pos.x; });
    const auto [minY, maxY] = std::minmax_element(blocks.begin(), blocks.end(),
                                                  [](const auto& a, const auto& b) { return a.pos.y < b.pos.y; });
    const float x0 = minX->pos.x, x1 = maxX->pos.x, y0 = minY->pos.y, y1 = maxY->pos.y;
    for (const CustomLevelBlockDataItem& b : blocks) {
        const engine::Template* tmpl = cfgBlocks->GetBlock(b.id);
        if (tmpl == nullptr) continue;  // a kind the catalogue lacks (an authoring slip) is left out
        engine::GameObject& picture = pool->Spawn(*tmpl);
        auto* rt = picture.GetComponent<engine::RectTransform>();
        if (rt == nullptr) continue;
        // The block's place as a fraction of the level's extent: with x from -2 to 6, a block at 0
        // gets 0.25, which is x 50 in an area 200 wide. When the blocks share one x there is no
        // extent to divide by, and they go to the middle (0.5).
        const float fx = x1 > x0 ? (b.pos.x - x0) / (x1 - x0) : 0.5f;
        const float fy = y1 > y0 ? (b.pos.y - y0) / (y1 - y0) : 0.5f;
        const engine::Vector2 area = BlocksParentSz();
        rt->anchoredPosition = ClampBlockPos(b.id, {area.x * fx, area.y * fy});
    }
}

void ChooseCustomLvlItem::OnBtnClicked_changeLvlName() {
    if (!model) return;
    PopupManager* popups = PopupManager::Instance.Get();
    auto* popup = popups != nullptr ? popups->ShowPopup<PopupChangeName>() : nullptr;
    if (popup == nullptr) return;
    // The answer comes through a callback, by which time the card may be gone. The shared pointer
    // keeps the level valid and the reference lets the callback notice a missing card.
    const engine::Ref<ChooseCustomLvlItem> self(this);
    const std::shared_ptr<CustomLevelDataItem> level = model;
    popup->SetData(
        "Change level name", "Change", "Enter level name...", level->name,
        [self, level](const std::string& typed) {
            level->ChangeLevelName(typed);
            // The card may show another level by now (the list reuses it).
            if (self && self->model == level) self->SetItemInfo();
        },
        true);
}

void ChooseCustomLvlItem::OnBtnClicked_resetStars() {
    if (!model) return;
    const engine::Ref<ChooseCustomLvlItem> self(this);
    const std::shared_ptr<CustomLevelDataItem> level = model;
    PopupConfirm::ShowYesNoConfirm(
        "Do you want to reset stars progress?",
        [self, level] {
            // The reset applies to the level that was asked about, even if the card is gone; the
            // redraw needs the card to be still showing that level.
            level->ResetCollectedStars();
            if (self && self->model == level) self->SetItemInfo();
        },
        nullptr);
}

void ChooseCustomLvlItem::OnBtnClicked_play() {
    if (!model) return;
    PreviewModeController::LevelData = model;
    // Clears a height left by the editor's "play from here", which would otherwise carry over to
    // this run.
    PreviewModeController::PlayFromHeight.reset();
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->ClosePopup();
    GameModeController::StartGame(GameMode::PreviewLevel, navGameMode);
}

void ChooseCustomLvlItem::OnBtnClicked_delete() {
    if (!model) return;
    // The card itself is not captured, since nothing on it is redrawn here. The captured pointer
    // keeps the level valid throughout DeleteItem, even if the list drops its own pointer, and the
    // tab is looked up only when the player confirms.
    const std::shared_ptr<CustomLevelDataItem> level = model;
    PopupConfirm::ShowYesNoConfirm(
        "Do you want to delete this level?",
        [level] {
            if (TabCustomLocalMode* tab = TabCustomLocalMode::Instance.Get()) tab->DeleteItem(*level);
        },
        nullptr);
}

void ChooseCustomLvlItem::OnBtnClicked_edit() {
    if (!model) return;
    EditModeController::LevelData = model;
    EditModeController::CamHeightOnReturn.reset();  // a visit from the card opens at the lowest block
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->ClosePopup();
    // The navigation mode is fixed here, unlike in OnBtnClicked_play, which passes the card's
    // navGameMode.
    GameModeController::StartGame(GameMode::EditLevel, NavGameMode::CustomLocal);
}

void ChooseCustomLvlItem::OnBtnClicked_share() {
    if (!model) return;
    // Tested at the press because the greyed button can still be pressed. Either action may be
    // unbound, and then the press does nothing.
    if (!model->IsEligibleShare()) {
        if (actionShowNotEligible) actionShowNotEligible();
        return;
    }
    if (actionShowShare) actionShowShare(model);
}

}  // namespace game
