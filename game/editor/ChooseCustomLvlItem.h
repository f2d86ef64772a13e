#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/flow/GameMode.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

struct ListBlockConfig;
class ObjectPool;
class ProgressBar;

/// The card of one custom level in a list: its name, author, star bar, a thumbnail made of small
/// block pictures, and the buttons its list offers (rename, reset stars, play, delete, edit,
/// share). A recycling list reuses a card for other levels; SetData redraws it from scratch.
class ChooseCustomLvlItem : public engine::Component {
public:
    engine::Ref<engine::Text> txtLvlName;        ///< the level's name (plain text)
    engine::Ref<engine::Text> txtAuthor;         ///< the level's author (plain text)
    engine::Ref<engine::Button> btnShare;        ///< greyed (still pressable) while the level may not be shared
    engine::Ref<ProgressBar> progressStar;       ///< collected of available stars
    const ListBlockConfig* cfgBlocks = nullptr;  ///< one small UI picture per block kind
    engine::Ref<ObjectPool> poolBlocks;          ///< the pictures; its object is the thumbnail area and their parent
    NavGameMode navGameMode = NavGameMode::CustomLocal;  ///< passed when the card's level is played

    /// The share popups belong to the sharing screens, which build on this card; the card's
    /// template binds the two ways the share button can go.
    std::function<void()> actionShowNotEligible;  ///< explains why the level cannot be shared yet
    std::function<void(const std::shared_ptr<CustomLevelDataItem>&)> actionShowShare;  ///< shares the level

    /// Shows a level (none clears the card).
    void SetData(std::shared_ptr<CustomLevelDataItem> level);
    /// Fills the texts, the star bar and the share button's look from the level (a derived card
    /// adds its own).
    virtual void SetItemInfo();
    /// Builds the thumbnail: the level's bounding box stretched over the area on each axis.
    void InitBlocks();
    /// The thumbnail area's size in its own units, measured once.
    [[nodiscard]] engine::Vector2 BlocksParentSz();
    /// The size of a kind's picture in the area's units, measured once per kind for every card.
    [[nodiscard]] engine::Vector2 GetBlockSz(BuildingBlockId blockId);
    /// A picture position kept inside the area (centre kinds at x 0, the area's full width).
    [[nodiscard]] engine::Vector2 ClampBlockPos(BuildingBlockId blockId, engine::Vector2 newPos);
    /// The kinds that span the field: placed at x 0 whatever their x.
    [[nodiscard]] static bool IsCenterBlock(BuildingBlockId blockId);
    /// Forgets the measured picture sizes (a new run of the game).
    static void ResetBlockSizes() { dicBlockSz.clear(); }

    void OnBtnClicked_changeLvlName();
    void OnBtnClicked_resetStars();
    void OnBtnClicked_play();
    void OnBtnClicked_delete();
    void OnBtnClicked_edit();
    void OnBtnClicked_share();

    /// The level shown (null when none).
    [[nodiscard]] const std::shared_ptr<CustomLevelDataItem>& Model() const { return model; }

protected:
    std::shared_ptr<CustomLevelDataItem> model;

private:
    static inline thread_local std::map<BuildingBlockId, engine::Vector2> dicBlockSz;
    engine::Vector2 blocksParentSz{-1.0f, -1.0f};
};

}  // namespace game
