/*
 * Posts a daily run to its date's board and draws that board. When an upload is taken, its
 * callback saves the distance in DailyClimbData and calls Show on open boards. Show loads that
 * saved distance, empties the lists, starts a read and passes the answer to Fill, which builds the
 * columns. The saved distance is used to find the player's line and rank, so it must be saved
 * before Show runs.
 */
#include "game/online/PopupDailyBoard.h"

#include "engine/log/Log.h"
#include "game/data/DailyClimbData.h"
#include "game/data/MyStorage.h"
#include "game/ui/PopupManager.h"

namespace game {

namespace {

std::string PlayerName() {
    MyStorage* storage = MyStorage::Instance.Get();
    return storage ? storage->GetUserName() : std::string();
}

/// The date as a player reads it: "January 5, 2027".
std::string LongDate(const std::string& date) {
    static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    const int number = DateNumber(date);
    // 0 must leave here, as it would give month index -1 below. 20270105 gives 202701 % 100 - 1 =
    // 0 for January, 5 for the day and 2027 for the year.
    if (number == 0) return date;
    return std::string(kMonths[number / 100 % 100 - 1]) + " " + std::to_string(number % 100) + ", " +
           std::to_string(number / 10000);
}

/// A name cut to what its column shows, whole characters only.
std::string Shortened(const std::string& name) {
    constexpr size_t kShown = 16;
    size_t characters = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // UTF-8 continuation bytes have 10 as their top bits, so the two bytes C3 A9 count once,
        // at C3. The cut falls where the 17th character starts; a name of 16 characters is
        // returned whole.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (++characters > kShown) return name.substr(0, i) + "...";
    }
    return name;
}

}  // namespace

bool PopupDailyBoard::Available() {
    const MyOnlineDb* online = MyOnlineDb::Instance.Get();
    return online && online->KeepsDailyBoard();
}

void PopupDailyBoard::Post(const Replay& run, int distance) {
    MyOnlineDb* online = MyOnlineDb::Instance.Get();
    if (!online || !online->KeepsDailyBoard()) return;
    // The date comes from the run's own content number, not from the clock, so a climb finished
    // after midnight still goes to its own day's board.
    const std::string date = DateText(static_cast<int>(run.identity.content));
    online->UploadDailyRun(date, run, distance, PlayerName(), [date, distance](bool taken, const std::string&) {
        if (!taken) return;  // the service has logged why
        // Loaded here rather than before the upload, so days saved while it was under way are not
        // overwritten.
        DailyClimbData days = DailyClimbData::Load();
        days.NoteOnBoard(date, distance);
        days.Save();
        engine::log::Info("online", "the daily board of ", date, " took ", distance, " m");
        // A board open meanwhile shows the player's new place.
        if (PopupManager* popups = PopupManager::Instance.Get()) {
            for (PopupBase* shown : popups->ActivePopups()) {
                if (auto* board = dynamic_cast<PopupDailyBoard*>(shown); board && !board->IsClosing()) {
                    board->Show(date);
                }
            }
        }
    });
}

void PopupDailyBoard::Open(const std::string& date) {
    PopupManager* popups = PopupManager::Instance.Get();
    if (auto* popup = popups ? popups->ShowPopup<PopupDailyBoard>() : nullptr) popup->Show(date);
}

void PopupDailyBoard::OnShowPopup() {
    PopupBase::OnShowPopup();
    // Cleared on every showing, else a popup shown again would ignore its close button.
    closing = false;
}

void PopupDailyBoard::Show(const std::string& date) {
    if (engine::Text* label = txtDate.Get()) label->text = LongDate(date);
    const int myDistance = DailyClimbData::Load().Of(date).boardBest;
    // An empty board wipes the previous rows. Fill also writes the empty status, so the loading
    // text has to be set after it.
    Fill(MyOnlineDb::DailyBoardView{}, myDistance);
    if (engine::Text* status = txtStatus.Get()) status->text = kLoading;
    MyOnlineDb* online = MyOnlineDb::Instance.Get();
    if (!online || !online->KeepsDailyBoard()) {
        Fill(std::nullopt, myDistance);
        return;
    }
    const engine::Ref<PopupDailyBoard> self(this);
    // Two quick calls give reads 1 and 2; when the answer to 1 arrives, reads is 2 and that answer
    // is dropped.
    const int read = ++reads;
    online->FetchDailyBoard(date, myDistance,
                            [self, read, myDistance](std::optional<MyOnlineDb::DailyBoardView> board) {
                                if (self && self->reads == read) self->Fill(board, myDistance);
                            });
}

void PopupDailyBoard::Fill(const std::optional<MyOnlineDb::DailyBoardView>& board, int myDistance) {
    std::string places;
    std::string holders;
    std::string distances;
    const std::string me = PlayerName();
    // Two entries can share name and distance; this flag lets only the first turn yellow.
    bool mineShown = false;
    if (board) {
        for (size_t i = 0; i < board->entries.size(); ++i) {
            const MyOnlineDb::DailyBoardEntry& entry = board->entries[i];
            // The player's own line: their name at the distance the board took from this device.
            const bool mine = !mineShown && myDistance > 0 && entry.distance == myDistance && entry.holder == me;
            mineShown = mineShown || mine;
            const std::string open = mine ? "<color=yellow>" : "";
            const std::string close = mine ? "</color>" : "";
            // The last entry gets no newline, and the three columns break alike so that their rows
            // line up.
            const char* end = i + 1 < board->entries.size() ? "\n" : "";
            places += open + std::to_string(i + 1) + "." + close + end;
            holders += open + Shortened(entry.holder) + close + end;
            distances += open + std::to_string(entry.distance) + "m" + close + end;
        }
    }
    if (engine::Text* label = txtPlaces.Get()) label->text = places;
    if (engine::Text* label = txtHolders.Get()) label->text = holders;
    if (engine::Text* label = txtDistances.Get()) label->text = distances;
    if (engine::Text* status = txtStatus.Get()) {
        status->text = !board ? kUnreachable : board->entries.empty() ? kEmpty : "";
    }
    if (engine::Text* you = txtYou.Get()) {
        // A rank needs a distance the board took; without one, or with rank 0, only the total is
        // shown. Rank 7, count 130 and distance 85 read as "You: #7 of 130 with 85m".
        if (board && myDistance > 0 && board->rank > 0) {
            you->text = "You: <color=yellow>#" + std::to_string(board->rank) + "</color> of " +
                        std::to_string(board->count) + " with " + std::to_string(myDistance) + "m";
        } else if (board) {
            you->text =
                "On the board: " + std::to_string(board->count) + (board->count == 1 ? " climber" : " climbers");
        } else {
            you->text = "";
        }
    }
}

void PopupDailyBoard::OnBtnClicked_close() {
    if (closing) return;
    closing = true;
    ClosePopup();
}

}  // namespace game
