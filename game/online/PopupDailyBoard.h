#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Replay.h"
#include "game/online/MyOnlineDb.h"
#include "game/ui/PopupBase.h"

namespace game {

/// The daily climb's board of one date, as a level-share server keeps it: the first places (the player's own
/// in yellow) and the player's rank ("You: #7 of 130"). Where no board can be reached it is not offered; a read
/// that fails says so on the popup and changes nothing else.
class PopupDailyBoard : public PopupBase {
public:
    static constexpr const char* kLoading = "Loading the board...";
    static constexpr const char* kUnreachable = "The board cannot be reached now.\nPlease try again later.";
    static constexpr const char* kEmpty = "No climbs on the board yet.\nBe the first!";

    engine::Ref<engine::Text> txtDate;       ///< the board's date
    engine::Ref<engine::Text> txtPlaces;     ///< the ranks, one a line
    engine::Ref<engine::Text> txtHolders;    ///< the names, one a line
    engine::Ref<engine::Text> txtDistances;  ///< the distances, one a line
    engine::Ref<engine::Text> txtStatus;     ///< loading, unreachable or empty
    engine::Ref<engine::Text> txtYou;        ///< the player's rank

    /// Whether a board can be reached now (a level-share server that answered the start-up check).
    [[nodiscard]] static bool Available();
    /// Sends run, a daily climb that set the day's best, to its date's board claiming distance, with the player's
    /// name; the distance the board took is noted with the day, so the board can show the player's rank. A refusal
    /// or a server that is down is a log line.
    static void Post(const Replay& run, int distance);
    /// Opens the popup over what is shown and reads the board of date ("YYYY-MM-DD").
    static void Open(const std::string& date);

    /// Reads the board of date and shows it when it comes.
    void Show(const std::string& date);
    /// Fills the lists from a board read (none: it could not be read); myDistance is the player's climb on it.
    void Fill(const std::optional<MyOnlineDb::DailyBoardView>& board, int myDistance);
    /// Closes the popup with its animation (once per opening).
    void OnBtnClicked_close();

    void OnShowPopup() override;

private:
    bool closing = false;
    int reads = 0;  // the answer of an older read that comes late is not shown
};

}  // namespace game
