#pragma once

#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/data/DbSnapshot.h"

namespace game {

/// The downloaded shared levels: the last delivered batch, the keys the player hid and when the batch came.
/// Changes are saved through the store (MyStorage::Instance) when there is one.
class OnlineLevelData {
public:
    /// Local time of the last download that delivered a level, as Clock::FormatLocal text; empty before any.
    std::string lastTimeDownload;
    CustomLevelList listLevels;                 ///< the last batch, in delivered order; uid = database key
    std::vector<std::string> listHiddenLevels;  ///< keys the player hid; it only grows

    /// The levels of the batch whose uid is not hidden, in order. Each call rebuilds and returns the same list.
    [[nodiscard]] const CustomLevelList& ListShowedLevels();
    /// Whether a download is due: never downloaded, an unreadable time, at least a day since the last one, or a
    /// last time later than now (the clock was set back, so the day cannot be measured).
    [[nodiscard]] bool NeedDownload() const;
    /// Replaces the batch with the readable children of a query result (uid = child key), stamps the time and
    /// saves; true then. With no children, or none readable, nothing changes and nothing is saved (false).
    bool ReceiveDownloadedData(const DbSnapshot& snapshot);
    /// Hides the level's key from ListShowedLevels (no duplicate test) and saves.
    void HideLevel(const CustomLevelDataItem& item);

private:
    CustomLevelList listShowedLevels;  // handed out by ListShowedLevels; not written to JSON
};

/// Writes {"lastTimeDownload":..,"listLevels":[..],"listHiddenLevels":[..]} (the shown list is not written).
void ToJson(nlohmann::ordered_json& json, const OnlineLevelData& record);
/// Reads the record; members missing from the text keep their values, unknown members are ignored.
void FromJson(const nlohmann::ordered_json& json, OnlineLevelData& record);

}  // namespace game
