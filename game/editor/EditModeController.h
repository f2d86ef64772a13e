#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/editor/BlockItemEditMode.h"
#include "game/editor/EditorHistory.h"

namespace engine {
class Button;
class ScrollRect;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

struct ListBlockConfig;
class ToggleButton;

/// The level editor, in the gameplay scene while the mode is EditLevel. A palette places blocks
/// at the centre of the view; a tap on a block opens its menu (move, remove); in move mode every
/// other block turns grey and a press on the chosen one drags it. Any other drag scrolls the view,
/// which moves the camera between two limits. Every change is saved into LevelData at once, and
/// is one step of the visit's undo and redo. Touches count only the first finger (MyInput).
class EditModeController : public engine::Component {
public:
    engine::Ref<engine::GameObject> panelBlocks;      ///< the palette along the bottom
    engine::Ref<engine::GameObject> panelEndMove;     ///< shown in move mode: the end-move button
    engine::Ref<engine::GameObject> panelDragCamera;  ///< the scroll surface; hidden while a block is dragged
    engine::Ref<engine::GameObject> panelHUD;         ///< the editor's buttons (play, guides, undo...)
    engine::Ref<ToggleButton> toggleGuideline;        ///< shows or hides every guide marker
    float camRangeMul = 2.0f;                         ///< half the camera's vertical range, in visible heights
    float scrollRangeMul = 4.0f;                      ///< how far the scroll content reaches below, in its own heights
    engine::Ref<engine::ScrollRect> scrollRect;       ///< its position drives the camera height
    engine::Ref<engine::SpriteRenderer> coverTop;     ///< hides the scene above the range
    engine::Ref<engine::SpriteRenderer> coverBottom;  ///< hides the scene below the range
    const ListBlockConfig* cfgEditBlocks = nullptr;   ///< the editor's block catalogue
    uint32_t editBlockLayer = 0;                      ///< layer mask of the editor blocks' colliders
    engine::Ref<engine::GameObject> blocksParent;     ///< parent of every placed block
    const engine::Template* prefabGuideline = nullptr;  ///< the guide marker
    float guideBlockDistance = 3.5f;                    ///< the marker's height above its block, local units

    // What makers expect beyond placing and moving: undo and redo, a grid, the level's name.
    engine::Ref<engine::Button> btnUndo;           ///< undoes the last step; greyed when there is none
    engine::Ref<engine::Button> btnRedo;           ///< redoes the step undone last; greyed when there is none
    engine::Ref<ToggleButton> toggleGridSnap;      ///< off at every visit; on, placed and moved blocks snap
    float gridSize = 0.25f;                        ///< the snapping grid, world units
    size_t historyCapacity = 200;                  ///< undo steps kept per visit
    engine::Ref<engine::Text> txtLevelName;        ///< the level's name, plain text
    engine::Ref<engine::Text> txtBlockCount;       ///< how many blocks the level holds
    engine::Ref<engine::GameObject> objEmptyHint;  ///< shown while the level has no block

    /// The level being edited; set by every caller before the mode starts.
    static inline thread_local std::shared_ptr<CustomLevelDataItem> LevelData;
    /// The camera height the next editor visit opens at, in place of the lowest block: set by a test play "From
    /// here", so coming back finds the view where the player tested from. Taken by that visit.
    static inline constinit thread_local std::optional<float> CamHeightOnReturn;
    /// The editor of the loaded gameplay scene.
    static inline constinit thread_local engine::Ref<EditModeController> Instance;

    /// Places a new block of a kind at the centre of the view, then saves.
    void SpawnBlock(BuildingBlockId blockId);
    /// Creates one block at a world position (its guide marker too); nothing is saved.
    engine::GameObject* SpawnBlock(BuildingBlockId blockId, engine::Vector3 pos);
    /// Removes a placed block (with its marker), then saves in any case.
    void RemoveBlock(engine::GameObject* block);
    /// Select mode (`isActive`) or move mode for `block`: panels, grey-outs, focus; leaving move
    /// mode saves.
    void SetActiveBlocks(bool isActive, engine::GameObject* block);
    /// Every grey-out effect in the block's tree: off when `isActive`, full otherwise.
    static void SetBlockActive(engine::GameObject& block, bool isActive);
    /// The end-move button: back to select mode one frame later.
    void OnBtnClicked_endMove();
    /// The play button: a test play of the level from its lowest bounce block.
    void OnBtnClicked_play();
    /// The second play button: a test play from the bounce block nearest below the view's centre.
    void OnBtnClicked_playFromHere();
    /// The verify button: looks for a winning run of the level (PopupVerifyLevel), which marks it verified.
    void OnBtnClicked_verify();
    /// Restores the block list of the step before and saves it.
    void OnBtnClicked_undo();
    /// Restores the block list of the step undone last and saves it.
    void OnBtnClicked_redo();
    /// Whether UI that does not let taps through lies under a screen point.
    [[nodiscard]] bool IsTouchUI(engine::Vector2 screenPos) const;

    /// The scroll view moved: the camera follows, past the limits too.
    void OnDrag(engine::Vector2 normalizedPosition);

    [[nodiscard]] const std::vector<BlockItemEditMode>& ListEditBlocks() const { return listEditBlocks; }
    [[nodiscard]] engine::GameObject* FocusBlock() const { return focusBlock.Get(); }
    [[nodiscard]] bool IsDragBlock() const { return isDragBlock; }
    [[nodiscard]] float HighestCamPos() const { return highestCamPos; }
    [[nodiscard]] float LowestCamPos() const { return lowestCamPos; }
    [[nodiscard]] const EditorHistory& History() const { return history; }

protected:
    void Awake() override { Instance = this; }
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void InitBlocks();
    void InitScrollSceneView();
    void InitCamPos();
    void CheckSelectBlock();
    void CheckDragBlock();
    /// The placed block drawn on top at a screen point, or null.
    [[nodiscard]] engine::GameObject* TopBlockAt(engine::Vector2 screenPos) const;
    /// Writes the placed blocks into the record (which saves it) and refreshes the labels.
    void SaveBlocks();
    /// Saves, and keeps the list as one step of the undo history.
    void SaveStep();
    /// Replaces every placed block by the blocks of a list, then saves.
    void RestoreBlocks(const EditorHistory::Blocks& blocks);
    void RefreshHud();
    /// Keeps the level's proof, while it has one, with the blocks it proves.
    void RememberProof();
    /// Marks the level verified again when its blocks are ones a proof of this visit proved.
    void RestoreProof();
    [[nodiscard]] bool IsGridSnap() const;
    [[nodiscard]] float Snap(float v) const;
    [[nodiscard]] bool IsGuideKind(BuildingBlockId id) const;
    [[nodiscard]] engine::Vector3 PointerWorld();

    std::vector<BlockItemEditMode> listEditBlocks;
    engine::Ref<engine::GameObject> focusBlock;
    bool isDragBlock = false;
    engine::Vector3 offsetDragBlock{0.0f, 0.0f, 0.0f};
    float highestCamPos = 0.0f;
    float lowestCamPos = 0.0f;
    EditorHistory history;
    // The proofs seen in this visit, by the content hash of the blocks each proves: an undo back to
    // those blocks brings the mark back.
    std::vector<std::pair<uint32_t, std::string>> knownProofs;
    bool endMovePending = false;
};

}  // namespace game
