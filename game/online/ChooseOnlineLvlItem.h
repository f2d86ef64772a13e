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
/// its own: copy the level into the player's list, and hide it for good. A level the server kept verified shows
/// a badge and a button that plays its proof.
class ChooseOnlineLvlItem : public ChooseCustomLvlItem {
public:
    engine::Ref<engine::Text> txtBlockCount;        ///< "12 blocks"
    engine::Ref<engine::Text> txtStarCount;         ///< "3 stars": the stars the level holds
    engine::Ref<engine::GameObject> objVerified;    ///< the "verified" badge, shown for a level with a proof
    engine::Ref<engine::GameObject> btnWatchProof;  ///< plays the proof, shown with the badge

    /// Copies the level into the player's own list and says so; each press adds another copy.
    void OnBtnClicked_download();
    /// Plays the level's proof in the replay watch mode, then comes back to the online tab.
    void OnBtnClicked_watchProof();
    /// Asks, then hides the level from the online list for good.
    void OnBtnClicked_invisible();

    /// "1 block", "12 blocks".
    [[nodiscard]] static std::string CountLabel(std::size_t count, const char* one, const char* many);

    /// The inherited texts, then the level's block and star counts.
    void SetItemInfo() override;
};

}  // namespace game
