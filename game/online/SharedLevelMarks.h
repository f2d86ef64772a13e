#pragma once

#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace game {

/// The shared levels this device has cleared and liked, by key, stored as JSON under "KEY_SHARED_LEVEL_MARKS"
/// (`{"listCleared":["-Nx..."],"listLiked":[]}`): the heart on a card is offered after a clear, once per level.
/// Each list keeps the latest kMaxKeys keys.
struct SharedLevelMarks {
    std::vector<std::string> listCleared;
    std::vector<std::string> listLiked;

    static constexpr const char* kKey = "KEY_SHARED_LEVEL_MARKS";
    static constexpr size_t kMaxKeys = 2000;

    [[nodiscard]] bool Cleared(const std::string& key) const;
    [[nodiscard]] bool Liked(const std::string& key) const;
    /// Marks the level; true when that changed anything.
    bool MarkCleared(const std::string& key);
    bool MarkLiked(const std::string& key);

    /// The marks in the store (none when there are none, or they cannot be read).
    [[nodiscard]] static SharedLevelMarks Load();
    /// Writes the marks to the store; false when they could not be kept on the device.
    bool Save() const;
};

UPB_JSON_RECORD(SharedLevelMarks, listCleared, listLiked)

}  // namespace game
