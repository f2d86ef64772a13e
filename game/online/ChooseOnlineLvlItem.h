#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Ref.h"
#include "game/editor/ChooseCustomLvlItem.h"
#include "game/online/SharedLevelStats.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

/// The card of a shared level in the online list: everything of the own card (thumbnail, name,
/// author, play as a preview that returns to the online tab), the level's size, and two buttons of
/// its own: copy the level into the player's list, and hide it for good. A level the server kept verified shows
/// a badge and a button that plays its proof. Where a level-share server keeps counts, the card reads them when it
/// shows a level: plays, clear rate and likes, with a heart that likes the level once this device cleared it, and the
/// record's time and holder with a button that watches the record's run.
class ChooseOnlineLvlItem : public ChooseCustomLvlItem {
public:
    engine::Ref<engine::Text> txtBlockCount;        ///< "12 blocks"
    engine::Ref<engine::Text> txtStarCount;         ///< "3 stars": the stars the level holds
    engine::Ref<engine::GameObject> objVerified;    ///< the "verified" badge, shown for a level with a proof
    engine::Ref<engine::GameObject> btnWatchProof;  ///< plays the proof, shown with the badge
    engine::Ref<engine::GameObject> objStats;       ///< the counts' row, shown once they are read
    engine::Ref<engine::Text> txtStats;             ///< "12 plays · 25% cleared"
    engine::Ref<engine::Button> btnLike;            ///< the heart, usable once this device cleared the level
    engine::Ref<engine::Text> txtLikes;             ///< the likes, on the heart
    engine::Ref<engine::GameObject> objRecord;      ///< the record's row, shown when the level has one
    engine::Ref<engine::Text> txtRecord;            ///< "Record 4.20s by Ann", plain text

    /// Copies the level into the player's own list and says so; each press adds another copy.
    void OnBtnClicked_download();
    /// Plays the level's proof in the replay watch mode, then comes back to the online tab.
    void OnBtnClicked_watchProof();
    /// Asks, then hides the level from the online list for good.
    void OnBtnClicked_invisible();
    /// Likes the level, once for this device.
    void OnBtnClicked_like();
    /// Plays the record's run in the replay watch mode, then comes back to the online tab.
    void OnBtnClicked_watchRecord();

    /// "1 block", "12 blocks".
    [[nodiscard]] static std::string CountLabel(std::size_t count, const char* one, const char* many);
    /// "12 plays · 25% cleared".
    [[nodiscard]] static std::string StatsLabel(const SharedLevelStats& stats);
    /// "Record 4.20s by Ann"; empty without a record.
    [[nodiscard]] static std::string RecordLabel(const SharedLevelStats& stats);

    /// The inherited texts, then the level's block and star counts.
    void SetItemInfo() override;

protected:
    /// Shows the level's counts again when the service has newer ones (a clear or a like of this device went in).
    void Update() override;

private:
    void ShowStats(const SharedLevelStats& stats);
    void HideStats();

    int statsAsked = 0;        // which read of the counts may still land on this card: it is reused for other levels
    int statsRevision = -1;    // the service's revision of what the card shows, -1 while it shows none
    bool recordAsked = false;  // the record's run is being read for a watch
};

}  // namespace game
