#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

/// One button of the normal-levels list: the level number and its stars, or a lock; pressing an
/// unlocked level starts it.
class ChooseNormalLvlItem : public engine::Component {
public:
    engine::Ref<engine::Button> btnItem;  ///< the level button (image, press effect)
    std::vector<std::shared_ptr<const engine::Sprite>>
        listSprBtn;                                         ///< backgrounds, one per group of four levels in turn
    engine::Ref<engine::Text> txtLvlId;                     ///< the level number
    engine::Ref<engine::Image> imgLock;                     ///< the lock symbol
    engine::Ref<engine::GameObject> objStars;               ///< holds the three star images as its first children
    engine::Ref<engine::Text> txtBestTime;                  ///< the level's best time, shown once it was won
    engine::Ref<engine::GameObject> objBestTime;            ///< what the time sits on (shown with it; may be empty)
    engine::Color colorStarEmpty{1.0f, 1.0f, 1.0f, 0.3f};   ///< tint of a star not earned
    engine::Color colorStarActive{1.0f, 1.0f, 1.0f, 1.0f};  ///< tint of an earned star

    /// Shows level `lvlId` (from 1) with its stars from the store, or locked.
    void SetData(int lvlId);
    /// The button's click: hands the level over, closes the top popup and starts the level.
    void OnBtnClicked();

    /// The level shown, 0 before any.
    [[nodiscard]] int LvlId() const { return lvlId; }
    /// The background sprite of a level: one per group of four levels, taking the three first sprites in turn.
    [[nodiscard]] static size_t SpriteIndexOf(int lvlId);

private:
    int lvlId = 0;
};

}  // namespace game
