#include "game/data/OnlineLevelData.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "game/data/Clock.h"
#include "game/data/MyStorage.h"

namespace game {

namespace {

using Days = std::chrono::duration<double, std::ratio<86400>>;

void SaveOnlineLevels() {
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->SaveOnlineLevelData();
}

}  // namespace

// The returned reference is to a member that the next call clears and refills, so it must not be
// iterated across another call.
const CustomLevelList& OnlineLevelData::ListShowedLevels() {
    listShowedLevels.clear();
    for (const auto& level : listLevels) {
        if (!level) continue;
        const bool hidden =
            std::find(listHiddenLevels.begin(), listHiddenLevels.end(), level->uid) != listHiddenLevels.end();
        if (!hidden) listShowedLevels.push_back(level);
    }
    return listShowedLevels;
}

bool OnlineLevelData::NeedDownload() const {
    if (lastTimeDownload.empty()) return true;
    const auto last = Clock::ParseLocal(lastTimeDownload);
    if (!last) return true;
    // In whole seconds: a stored date centuries away (a damaged or edited save) would overflow a difference
    // of the clock's nanoseconds.
    using std::chrono::floor;
    using std::chrono::seconds;
    const double daysSince = Days(floor<seconds>(Clock::Now()) - floor<seconds>(*last)).count();
    return daysSince >= 1.0 || daysSince < 0.0;
}

bool OnlineLevelData::ReceiveDownloadedData(const DbSnapshot& snapshot) {
    // Filled aside, so the current batch and its time stay as they are until a child has been
    // read.
    CustomLevelList batch;
    batch.reserve(snapshot.children.size());
    for (const DbSnapshot& child : snapshot.children) {
        auto level = std::make_shared<CustomLevelDataItem>();
        if (!engine::TryFromJsonText(child.rawJson, *level)) continue;  // one damaged record must not drop the rest
        // Set after parsing, so the database key wins over a uid in the text.
        level->uid = child.key;
        level->collectedStars = 0;  // not part of the uploaded form, whatever the node holds
        batch.push_back(std::move(level));
    }
    // A batch with nothing playable would replace a good one and postpone the next try by a day.
    if (batch.empty()) return false;
    lastTimeDownload = Clock::FormatLocal(Clock::Now());
    listLevels = std::move(batch);
    SaveOnlineLevels();
    return true;
}

void OnlineLevelData::HideLevel(const CustomLevelDataItem& item) {
    listHiddenLevels.push_back(item.uid);
    SaveOnlineLevels();
}

void ToJson(nlohmann::ordered_json& json, const OnlineLevelData& record) {
    json = nlohmann::ordered_json::object();
    engine::json_detail::WriteMember(json, "lastTimeDownload", record.lastTimeDownload);
    engine::json_detail::WriteMember(json, "listLevels", record.listLevels);
    engine::json_detail::WriteMember(json, "listHiddenLevels", record.listHiddenLevels);
}

void FromJson(const nlohmann::ordered_json& json, OnlineLevelData& record) {
    engine::json_detail::RequireObject(json);
    engine::json_detail::ReadMember(json, "lastTimeDownload", record.lastTimeDownload);
    ReadLevelListMember(json, "listLevels", record.listLevels);
    engine::json_detail::ReadMember(json, "listHiddenLevels", record.listHiddenLevels);
}

}  // namespace game
