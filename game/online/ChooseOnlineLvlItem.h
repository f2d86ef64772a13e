#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Ref.h"
#include "game/editor/ChooseCustomLvlItem.h"

namespace engine {
class Text;
}

namespace game {

/// The card of a shared level in the online list: everything of the own card (thumbnail, name,
/// author, play as a preview that returns to the online tab), the level's size, and two buttons of
/// its own: copy the level into the player's list, and hide it for good.
class ChooseOnlineLvlItem : public ChooseCustomLvlItem {
public:
    engine::Ref<engine::Text> txtBlockCount;  ///< "12 blocks"
    engine::Ref<engine::Text> txtStarCount;   ///< "3 stars": the stars the level holds

    /// Copies the level into the player's own list and says so; each press adds another copy.
    void OnBtnClicked_download();
    /// Asks, then hides the level from the online list for good.
    void OnBtnClicked_invisible();

    /// "1 block", "12 blocks".
    [[nodiscard]] static std::string CountLabel(std::size_t count, const char* one, const char* many);

    /// The inherited texts, then the level's block and star counts.
    void SetItemInfo() override;
};

}  // namespace game
