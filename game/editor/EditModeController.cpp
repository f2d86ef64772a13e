/*
 * Runs the level editor: the scene objects in listEditBlocks are the working state, and finished
 * changes are written to the shared LevelData and recorded for undo. Start builds the blocks, sets
 * the camera range, binds the scroll view and takes the first history snapshot; Update then either
 * looks for a tapped block or drags the one in focus. Placing, removing and ending a move go
 * through SaveStep, while undo and redo go through RestoreBlocks, which saves without recording a
 * new step. Proofs of verified levels are remembered by content hash, so a return to proven blocks
 * brings the verified mark back.
 */
#include "game/editor/EditModeController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/editor/PopupBlockOnSceneAction.h"
#include "game/editor/PopupVerifyLevel.h"
#include "game/editor/PreviewModeController.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/ListBlockConfig.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyInput.h"
#include "game/gameplay/UserInput.h"
#include "game/look/SpriteGrayscale.h"
#include "game/services/MyAds.h"
#include "game/ui/GameplayScene.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ToggleButton.h"
#include "game/util/MyUtils.h"
#include "game/util/Tags.h"

namespace game {

namespace {

// An empty reference is ignored, so panels that are not set and blocks without a guide need no
// test at the call.
void SetActive(const engine::Ref<engine::GameObject>& obj, bool active) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(active);
}

// Climbs from the object itself through its parents, so the root counts as within itself. A null
// root gives false, which lets TopBlockAt pass the missing guide of a block without one.
bool IsWithin(const engine::GameObject& obj, const engine::GameObject* root) {
    for (const engine::GameObject* o = &obj; o != nullptr && root != nullptr; o = o->ParentObject()) {
        if (o == root) return true;
    }
    return false;
}

std::vector<PlacedBlock> PlacedBlocksOf(const std::vector<BlockItemEditMode>& list) {
    std::vector<PlacedBlock> placed;
    placed.reserve(list.size());
    for (const BlockItemEditMode& item : list) placed.push_back({item.id, item.block});
    return placed;
}

}  // namespace

// Banner ads stay hidden from here until OnDisable shows them again.
void EditModeController::OnEnable() {
    if (MyAds* ads = MyAds::Instance.Get()) ads->HideBannerAds();
}

void EditModeController::OnDisable() {
    if (MyAds* ads = MyAds::Instance.Get()) ads->ShowBannerAds();
}

void EditModeController::Start() {
    // There is no body to steer here; the steering buttons would only cover the palette.
    if (UserInput* steering = UserInput::Instance.Get()) {
        for (UserInputButton* button : {steering->btnLeft.Get(), steering->btnRight.Get()}) {
            if (button != nullptr) button->gameObject().SetActive(false);
        }
    }
    // The toggles are set before InitBlocks because SpawnBlock reads the guide toggle to decide
    // whether a new guide is visible.
    if (ToggleButton* guides = toggleGuideline.Get()) guides->SetIsOn(true);
    if (ToggleButton* grid = toggleGridSnap.Get()) grid->SetIsOn(false);
    InitBlocks();
    InitScrollSceneView();
    if (ToggleButton* guides = toggleGuideline.Get()) {
        const engine::Ref<EditModeController> self(this);
        // Switches the guides that exist at that moment; blocks spawned later take the toggle's
        // state in SpawnBlock. The reference keeps the handler harmless once the controller is
        // gone.
        guides->actionChangeVal.emplace_back([self](bool isOn) {
            if (!self) return;
            for (const BlockItemEditMode& item : self->listEditBlocks) SetActive(item.guideline, isOn);
        });
    }
    // The level as opened is the first snapshot, so the first change can be undone back to it.
    history = EditorHistory(historyCapacity);
    history.Reset(LevelData ? LevelData->listBlocks : EditorHistory::Blocks{});
    // A level that arrives verified has its proof kept now, before an edit can clear the mark.
    RememberProof();
    RefreshHud();
}

void EditModeController::Update() {
    // The focus is set only in move mode, so one frame either selects or drags, not both.
    if (!focusBlock) {
        CheckSelectBlock();
    } else {
        CheckDragBlock();
    }
}

void EditModeController::InitBlocks() {
    if (!LevelData) return;
    // Spawns directly and without SaveStep, so opening a level neither writes it back nor adds an
    // undo step.
    for (const CustomLevelBlockDataItem& b : LevelData->listBlocks) SpawnBlock(b.id, {b.pos.x, b.pos.y, 0.0f});
}

void EditModeController::InitScrollSceneView() {
    engine::ScrollRect* scroll = scrollRect.Get();
    if (scroll != nullptr) {
        if (engine::RectTransform* content = scroll->content.Get()) {
            content->EnsureLayout();
            // Both values are read before the size changes, since they describe the old rectangle.
            // Example with height 1000, scrollRangeMul 3, pivot 0.5 and zero offsets: reach is
            // 3000 and top 0, so the size offset becomes 3000 and the position -1500. The upper
            // edge is then at -1500 + 1500 = 0 as before, the lower one at -3000.
            const float reach = content->Height() * scrollRangeMul;
            // The content's lower edge moves down by `reach` from its anchors; its upper edge stays.
            const float top = content->anchoredPosition.y + content->sizeDelta.y * (1.0f - content->pivot.y);
            content->sizeDelta.y = top + reach;
            content->anchoredPosition.y = -reach + content->sizeDelta.y * content->pivot.y;
        }
        const engine::Ref<EditModeController> self(this);
        scroll->onValueChanged.AddListener([self](engine::Vector2 position) {
            if (self) self->OnDrag(position);
        });
    }
    const float viewHeight = MyUtils::WindowSizeInWorld().y;
    // The range lies evenly around 0: a view 10 high with camRangeMul 2 gives -20 to 20. It must
    // be set before InitCamPos, which clamps to it.
    highestCamPos = viewHeight * camRangeMul;
    lowestCamPos = -highestCamPos;
    InitCamPos();
    if (engine::SpriteRenderer* top = coverTop.Get()) {
        engine::Vector3 p = top->transform().Position();
        // Puts the lower edge of a centred cover at the view's upper edge when the camera is at
        // its highest. With highest 20, view 10 and cover 4 high, the centre is at 20 + 2 + 5 = 27
        // and the lower edge at 25.
        p.y = highestCamPos + top->WorldBounds().size.y * 0.5f + 0.5f * viewHeight;
        top->transform().SetPosition(p);
    }
    if (engine::SpriteRenderer* bottom = coverBottom.Get()) {
        float paletteHeight = 0.0f;
        if (engine::GameObject* palette = panelBlocks.Get()) {
            if (auto* rt = palette->GetComponent<engine::RectTransform>()) {
                rt->EnsureLayout();
                paletteHeight = MyUtils::GetRectSzInWorld(*rt).y;
            }
        }
        engine::Vector3 p = bottom->transform().Position();
        // The mirror of the top cover, raised by the palette's height in world units. With lowest
        // -20, view 10, cover 4 and palette 1.5, the centre is at -25.5 and the upper edge at
        // -23.5, which is 1.5 above the view's lower edge. Without a palette the edge lies exactly
        // on the view's.
        p.y = paletteHeight + lowestCamPos - bottom->WorldBounds().size.y * 0.5f - 0.5f * viewHeight;
        bottom->transform().SetPosition(p);
    }
}

// Picks the first height that applies: the one left for the return from a preview, the lowest
// block, or the bottom of the range. The return height is used once and cleared, so a later
// opening does not reuse it.
void EditModeController::InitCamPos() {
    float target = lowestCamPos;
    if (CamHeightOnReturn) {
        target = *CamHeightOnReturn;
        CamHeightOnReturn.reset();
    } else if (LevelData && !LevelData->listBlocks.empty()) {
        target = std::min_element(LevelData->listBlocks.begin(), LevelData->listBlocks.end(),
                                  [](const CustomLevelBlockDataItem& a, const CustomLevelBlockDataItem& b) {
                                      return a.pos.y < b.pos.y;
                                  })
                     ->pos.y;
    }
    target = std::clamp(target, lowestCamPos, highestCamPos);
    if (MyCamera* cam = MyCamera::Instance.Get()) cam->SetYPos(target);
    // The scroll view is moved to match the camera, otherwise the next scroll would make OnDrag
    // jump to another height. In a range of -20 to 20 a target of -10 becomes 0.25. An empty range
    // is left out because it would divide by zero.
    if (engine::ScrollRect* scroll = scrollRect.Get(); scroll && highestCamPos > lowestCamPos) {
        scroll->SetVerticalNormalizedPosition((target - lowestCamPos) / (highestCamPos - lowestCamPos));
    }
}

void EditModeController::OnDrag(engine::Vector2 /*normalizedPosition*/) {
    const engine::ScrollRect* scroll = scrollRect.Get();
    MyCamera* cam = MyCamera::Instance.Get();
    // Uses the inverse of the formula in InitCamPos: 0.25 in a range of -20 to 20 gives -10. The
    // position is read from the scroll view, not from the argument.
    if (scroll == nullptr || cam == nullptr) return;
    // Not clamped: an elastic overscroll takes the camera past the range, and back with the spring.
    cam->SetYPos(lowestCamPos + (highestCamPos - lowestCamPos) * scroll->VerticalNormalizedPosition());
}

bool EditModeController::IsTouchUI(engine::Vector2 screenPos) const {
    const engine::GameObject* hit = MyUtils::ScreenPointRaycastUI(screenPos);
    // A UI object with this tag does not count as UI, so a touch on it can still reach the blocks.
    return hit != nullptr && !hit->CompareTag(tags::kIgnoreRaycast2D);
}

engine::Vector3 EditModeController::PointerWorld() {
    MyInput* input = MyInput::Instance.Get();
    const MyCamera* rig = MyCamera::Instance.Get();
    const engine::Camera* cam = rig ? rig->mainCamera.Get() : nullptr;
    // Without input or a camera the world origin stands in for the pointer.
    if (input == nullptr || cam == nullptr) return {};
    return cam->ScreenToWorldPoint(input->GetPointerPosition());
}

void EditModeController::CheckSelectBlock() {
    const MyInput* input = MyInput::Instance.Get();
    engine::Vector2 pos;
    if (input == nullptr || !input->IsTouch(pos)) return;
    // A touch on the UI ends here, so pressing a button does not also pick the block behind it.
    if (IsTouchUI(pos)) return;
    engine::GameObject* hit = TopBlockAt(pos);
    if (hit == nullptr) return;
    PopupManager* popups = PopupManager::Instance.Get();
    if (auto* popup = popups ? popups->ShowPopup<PopupBlockOnSceneAction>() : nullptr) popup->SetData(pos, hit);
}

engine::GameObject* EditModeController::TopBlockAt(engine::Vector2 screenPos) const {
    // Of stacked blocks the one the player sees: its look's greatest sorting order, then the
    // latest drawn. Guide markers draw above every block and do not count.
    engine::GameObject* top = nullptr;
    // Pairs compare the sorting order first and the draw order second: (5, 2) beats (4, 90), and
    // (5, 3) beats (5, 2). A hit with no counted sprite keeps the lowest value, and the null test
    // below still accepts it when it comes first.
    std::pair<int, uint64_t> topOrder{std::numeric_limits<int>::min(), 0};
    for (engine::GameObject* hit : MyUtils::ScreenPointRaycast2DAll(screenPos, editBlockLayer)) {
        const auto item = std::find_if(listEditBlocks.begin(), listEditBlocks.end(),
                                       [hit](const BlockItemEditMode& b) { return b.block.Get() == hit; });
        const engine::GameObject* guide = item != listEditBlocks.end() ? item->guideline.Get() : nullptr;
        std::pair<int, uint64_t> order{std::numeric_limits<int>::min(), 0};
        for (const engine::SpriteRenderer* r : hit->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
            if (IsWithin(r->gameObject(), guide)) continue;
            order = std::max(order, std::pair<int, uint64_t>{r->sortingOrder, r->DrawOrder()});
        }
        if (top == nullptr || order > topOrder) {
            top = hit;
            topOrder = order;
        }
    }
    return top;
}

void EditModeController::CheckDragBlock() {
    const MyInput* input = MyInput::Instance.Get();
    engine::GameObject* focus = focusBlock.Get();
    if (input == nullptr || focus == nullptr) return;
    engine::Vector2 pos;
    if (input->IsTouchDown(pos) && !IsTouchUI(pos)) {
        // Looks through the whole stack under the finger instead of taking the top block, so the
        // focused block can be grabbed even when another one covers it.
        for (const engine::GameObject* hit : MyUtils::ScreenPointRaycast2DAll(pos, editBlockLayer)) {
            if (hit != focus) continue;
            isDragBlock = true;
            // Keeps the distance between block and finger so the block does not jump to the
            // finger: a block at x 2.0 grabbed at 2.3 has the offset -0.3, and a pointer at 3.3
            // puts it at 3.0.
            offsetDragBlock = focus->transform().Position() - PointerWorld();
            SetActive(panelDragCamera, false);  // the view holds still while the block moves
            break;
        }
    }
    // The release is handled before the move below, so the block keeps the place it had in the
    // frame before. Nothing is saved here; SetActiveBlocks saves when move mode ends.
    if (isDragBlock && input->IsTouchUp(pos)) {
        isDragBlock = false;
        SetActive(panelDragCamera, true);
    }
    if (isDragBlock) {
        const engine::Vector3 pointer = PointerWorld();
        const float z = focus->transform().Position().z;
        focus->transform().SetPosition({Snap(pointer.x + offsetDragBlock.x), Snap(pointer.y + offsetDragBlock.y), z});
    }
}

// A kind that is not listed gets no guide marker, so a new kind that needs one must be added here.
bool EditModeController::IsGuideKind(BuildingBlockId id) const {
    switch (id) {
        case BuildingBlockId::BounceBlockAzure:
        case BuildingBlockId::BounceBlockGreen:
        case BuildingBlockId::FallBlock:
        case BuildingBlockId::RopeLineBounce:
        case BuildingBlockId::RopeCircleBounce_1:
        case BuildingBlockId::RopeCircleBounce_2:
        case BuildingBlockId::RopeCircleFall:
            return true;
        default:
            return false;
    }
}

// Creates the block and lists it, but does not save; the caller decides whether this is an undo
// step. Without a template or a parent it returns null and the list stays as it was.
engine::GameObject* EditModeController::SpawnBlock(BuildingBlockId blockId, engine::Vector3 pos) {
    const engine::Template* tmpl = cfgEditBlocks != nullptr ? cfgEditBlocks->GetBlock(blockId) : nullptr;
    engine::GameObject* parent = blocksParent.Get();
    if (tmpl == nullptr || parent == nullptr) return nullptr;
    engine::GameObject& block = engine().Instantiate(*tmpl, &parent->transform());
    block.transform().SetPosition(pos);
    BlockItemEditMode item{blockId, &block, nullptr};
    if (prefabGuideline != nullptr && IsGuideKind(blockId)) {
        // As a child of the block the guide moves with it, at guideBlockDistance on the block's
        // own y axis. Without a toggle the guide starts visible.
        engine::GameObject& guide = engine().Instantiate(*prefabGuideline, &block.transform());
        const ToggleButton* guides = toggleGuideline.Get();
        guide.SetActive(guides == nullptr || guides->IsOn());
        engine::Vector3 local = guide.transform().LocalPosition();
        local.y = guideBlockDistance;
        guide.transform().SetLocalPosition(local);
        item.guideline = &guide;
    }
    listEditBlocks.push_back(item);
    return &block;
}

void EditModeController::SpawnBlock(BuildingBlockId blockId) {
    const MyCamera* cam = MyCamera::Instance.Get();
    const engine::Vector3 at = cam != nullptr ? cam->transform().Position() : engine::Vector3{};
    // The new block appears at the camera's x and y, on the grid when snapping is on, and the
    // placement is one undo step.
    SpawnBlock(blockId, {Snap(at.x), Snap(at.y), at.z});
    SaveStep();
}

void EditModeController::RemoveBlock(engine::GameObject* block) {
    const auto it = std::find_if(listEditBlocks.begin(), listEditBlocks.end(),
                                 [block](const BlockItemEditMode& item) { return item.block.Get() == block; });
    // The null test is needed besides the search, because a null argument would match an entry
    // whose object is already gone. The entry is erased before SaveStep, which writes what the
    // list holds.
    if (block != nullptr && it != listEditBlocks.end()) {
        engine().Destroy(*block);
        listEditBlocks.erase(it);
    }
    SaveStep();
}

void EditModeController::SetActiveBlocks(bool isActive, engine::GameObject* block) {
    if (!isActive && block == nullptr) return;  // move mode needs a block to move
    SetActive(panelBlocks, isActive);
    SetActive(panelHUD, isActive);
    if (GameplayScene* controls = GameplayScene::Instance.Get()) controls->SetGameplayUIActive(isActive);
    SetActive(panelEndMove, !isActive);
    // This switches Update between selecting and dragging.
    focusBlock = isActive ? nullptr : block;
    for (const BlockItemEditMode& item : listEditBlocks) {
        // In move mode the chosen block keeps its colours and the others turn grey; on the way
        // back they are all coloured again.
        if (engine::GameObject* obj = item.block.Get()) SetBlockActive(*obj, obj == block ? true : isActive);
    }
    // The move is saved once, when it ends, so a single undo takes it back however often the block
    // was dragged.
    if (isActive) SaveStep();
}

void EditModeController::SetBlockActive(engine::GameObject& block, bool isActive) {
    for (SpriteGrayscale* g : block.GetComponentsInChildren<SpriteGrayscale>(true))
        g->grayscale = isActive ? 0.0f : 1.0f;
}

void EditModeController::OnBtnClicked_endMove() {
    if (endMovePending) return;  // a second tap before the first took effect
    endMovePending = true;
    const engine::Ref<EditModeController> self(this);
    // Until the delay has passed the focus stays set, so Update does not look for a tapped block
    // while this tap is being handled.
    MyUtils::FrameDelayExec(*this, 1, [self] {
        if (!self) return;
        self->endMovePending = false;
        self->SetActiveBlocks(true, nullptr);
    });
}

void EditModeController::OnBtnClicked_play() {
    PreviewModeController::LevelData = LevelData;
    // Both heights are cleared, so nothing from an earlier "play from here" affects this preview
    // or the camera after it.
    PreviewModeController::PlayFromHeight.reset();
    CamHeightOnReturn.reset();
    GameModeController::StartGame(GameMode::PreviewLevel, NavGameMode::PreviewCustom);
}

void EditModeController::OnBtnClicked_playFromHere() {
    const MyCamera* cam = MyCamera::Instance.Get();
    PreviewModeController::LevelData = LevelData;
    PreviewModeController::PlayFromHeight = cam != nullptr ? cam->transform().Position().y : 0.0f;
    // The same height serves twice: for the start of the preview and, through InitCamPos, for the
    // camera when the editor opens again.
    CamHeightOnReturn = PreviewModeController::PlayFromHeight;
    GameModeController::StartGame(GameMode::PreviewLevel, NavGameMode::PreviewCustom);
}

void EditModeController::OnBtnClicked_verify() {
    PopupManager* popups = PopupManager::Instance.Get();
    // The level is tested before ShowPopup, so no popup opens that would have nothing to verify.
    auto* popup = popups != nullptr && LevelData ? popups->ShowPopup<PopupVerifyLevel>() : nullptr;
    if (popup == nullptr) return;
    const engine::Ref<EditModeController> self(this);
    popup->SetData(LevelData, [self] {
        if (!self) return;
        // Stores the new proof under the present content at once, so it survives later edits and
        // can be found again by undo.
        self->RememberProof();
        self->RefreshHud();
    });
}

void EditModeController::OnBtnClicked_undo() {
    // A null result means there is no step to go back to, and the scene stays untouched.
    if (const EditorHistory::Blocks* blocks = history.Undo()) RestoreBlocks(*blocks);
}

void EditModeController::OnBtnClicked_redo() {
    if (const EditorHistory::Blocks* blocks = history.Redo()) RestoreBlocks(*blocks);
}

void EditModeController::RestoreBlocks(const EditorHistory::Blocks& blocks) {
    for (const BlockItemEditMode& item : listEditBlocks) {
        if (engine::GameObject* obj = item.block.Get()) engine().Destroy(*obj);
    }
    listEditBlocks.clear();
    for (const CustomLevelBlockDataItem& b : blocks) SpawnBlock(b.id, {b.pos.x, b.pos.y, 0.0f});
    // Saving comes first because RestoreProof hashes the level's own list, which must already hold
    // the restored blocks. No step is recorded, since the history has already moved to this state.
    SaveBlocks();
    RestoreProof();
    RefreshHud();
}

void EditModeController::SaveBlocks() {
    RememberProof();  // before a change of the blocks clears the mark
    if (LevelData) LevelData->SetListBlocks(PlacedBlocksOf(listEditBlocks));
    RefreshHud();
}

// Must run while the level still holds the blocks the proof belongs to, because the key is the
// hash of its present content. One proof per hash is enough, so a known hash is not added again.
void EditModeController::RememberProof() {
    if (!LevelData || !LevelData->verified || LevelData->proof.empty()) return;
    const uint32_t hash = LevelData->ContentHash();
    const bool known =
        std::any_of(knownProofs.begin(), knownProofs.end(), [hash](const auto& known) { return known.first == hash; });
    if (!known) knownProofs.emplace_back(hash, LevelData->proof);
}

// Example: a verified level gets one more block and loses its mark; undo brings back the old
// content, its hash is found here and the level is marked with the remembered proof. Content
// without a known hash stays unverified.
void EditModeController::RestoreProof() {
    if (!LevelData || LevelData->verified) return;
    const uint32_t hash = LevelData->ContentHash();
    for (const auto& [provedHash, proof] : knownProofs) {
        if (provedHash == hash) {
            LevelData->MarkVerified(proof);
            return;
        }
    }
}

void EditModeController::SaveStep() {
    // The order matters: the history copies the level's list, which SaveBlocks has just updated
    // from the scene.
    SaveBlocks();
    if (LevelData) history.Record(LevelData->listBlocks);
    // Needed again although SaveBlocks refreshes too: that call ran before the step was recorded,
    // so the undo and redo buttons would show the earlier state.
    RefreshHud();
}

void EditModeController::RefreshHud() {
    if (engine::Text* name = txtLevelName.Get()) {
        name->richText = false;  // typed by the player
        name->text = LevelData ? LevelData->name : std::string();
    }
    if (engine::Text* count = txtBlockCount.Get()) {
        // Counts the blocks in the scene, not those in the level, and gives "0 blocks", "1 block"
        // or "2 blocks".
        const size_t n = listEditBlocks.size();
        count->text = std::to_string(n) + (n == 1 ? " block" : " blocks");
        if (LevelData && LevelData->verified) count->text += " - verified";
    }
    if (engine::GameObject* hint = objEmptyHint.Get()) hint->SetActive(listEditBlocks.empty());
    if (engine::Button* undo = btnUndo.Get()) MyUtils::SetBtnActive(*undo, history.CanUndo());
    if (engine::Button* redo = btnRedo.Get()) MyUtils::SetBtnActive(*redo, history.CanRedo());
}

bool EditModeController::IsGridSnap() const {
    const ToggleButton* grid = toggleGridSnap.Get();
    // A grid size of 0 or less counts as snapping off, which keeps Snap from dividing by zero.
    return grid != nullptr && grid->IsOn() && gridSize > 0.0f;
}

float EditModeController::Snap(float v) const {
    // Goes to the nearest grid line: with a grid of 0.5, 1.3 becomes 2.6 steps, rounded to 3, so
    // 1.5. Halves round away from zero, so 0.25 gives 0.5 and -0.25 gives -0.5.
    return IsGridSnap() ? std::round(v / gridSize) * gridSize : v;
}

}  // namespace game
