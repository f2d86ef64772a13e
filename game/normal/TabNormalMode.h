#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/TabModeBase.h"

namespace engine {
class Text;
}

namespace game {

class LevelConfig;
class ObjectPool;

/// The normal-levels tab: one button per numbered level, with its stars or a lock, laid out in
/// rows, and the player's star total. Rebuilt on every showing, so stars and locks are current.
class TabNormalMode : public TabModeBase {
public:
    const LevelConfig* levelConfig = nullptr;  ///< the numbered levels (not owned)
    engine::Ref<ObjectPool> poolItems;         ///< makes the level buttons (its template carries a ChooseNormalLvlItem)
    engine::Ref<engine::Text> txtTotalStars;   ///< the star total

    int columns = 4;                           ///< buttons per row
    engine::Vector2 cellSize{180.0f, 180.0f};  ///< size of a button, in the pool's units
    engine::Vector2 spacing{36.0f, 36.0f};     ///< space between buttons
    float padding = 16.0f;                     ///< space around the grid, so the press effect is never clipped

protected:
    void InitContent() override;

private:
    void PlaceItem(engine::GameObject& item, int index) const;
    void FitPoolHeight(int count) const;
};

}  // namespace game
