/*
 * Keeps two capped key lists as JSON text in MyStorage. Load gives a separate copy, so a mark
 * lasts only if the caller then calls Save on that copy.
 */
#include "game/online/SharedLevelMarks.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/data/MyStorage.h"

namespace game {

namespace {

bool Holds(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Empty and duplicate keys change nothing. New keys go to the back, so the 2001st pushes out the
// front one, the oldest; marking a key again does not renew its place.
bool Add(std::vector<std::string>& keys, const std::string& key) {
    if (key.empty() || Holds(keys, key)) return false;
    keys.push_back(key);
    if (keys.size() > SharedLevelMarks::kMaxKeys) keys.erase(keys.begin());
    return true;
}

}  // namespace

bool SharedLevelMarks::Cleared(const std::string& key) const {
    return Holds(listCleared, key);
}

bool SharedLevelMarks::Liked(const std::string& key) const {
    return Holds(listLiked, key);
}

bool SharedLevelMarks::MarkCleared(const std::string& key) {
    return Add(listCleared, key);
}

bool SharedLevelMarks::MarkLiked(const std::string& key) {
    return Add(listLiked, key);
}

SharedLevelMarks SharedLevelMarks::Load() {
    SharedLevelMarks marks;
    const MyStorage* storage = MyStorage::Instance.Get();
    if (!storage) return marks;
    const std::string text = storage->GetText(kKey);
    if (text.empty()) return marks;
    if (!engine::TryFromJsonText(text, marks)) {
        engine::log::Warn("online", "the marks of shared levels cannot be read and are ignored");
        // Fresh marks are returned because the failed parse may have filled some of the old ones.
        return {};
    }
    return marks;
}

bool SharedLevelMarks::Save() const {
    MyStorage* storage = MyStorage::Instance.Get();
    return storage && storage->SetText(kKey, engine::ToJsonText(*this));
}

}  // namespace game
