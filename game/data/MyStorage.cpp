#include "game/data/MyStorage.h"

#include <utility>

#include "game/util/MyUtils.h"

namespace game {

void MyStorage::Awake() {
    // Instance first: loading may already save through it.
    Instance = this;
    LoadData();
}

engine::SettingsStore& MyStorage::Store() const {
    engine::SettingsStore* settings = engine().Settings();
    return settings != nullptr ? *settings : memoryStore_;
}

void MyStorage::LoadData() {
    normalLevelData_ = {};
    // With no level unlocked nothing could be played, so an empty list is treated like a missing key.
    if (!LoadRecord(KEY_NORMAL_LEVEL_DATA, normalLevelData_) || normalLevelData_.listLevelStar.empty()) {
        normalLevelData_ = {};
        normalLevelData_.SetLvlStar(1, 0);                  // saves through Instance
        if (Instance.Get() != this) SaveNormalLevelData();  // a reload of a store that is no longer the current one
    } else if (normalLevelData_.ClampStars()) {
        // Counts out of range were not written by the game: keep the text for a look, store the mended record.
        KeepUnreadableText(KEY_NORMAL_LEVEL_DATA, Store().GetString(KEY_NORMAL_LEVEL_DATA));
        SaveNormalLevelData();
    }
    // A missing or unreadable key leaves the default record; its key is written by the first change.
    customLevelData_ = {};
    LoadRecord(KEY_CUSTOM_LEVEL_DATA, customLevelData_);
    onlineLevelData_ = {};
    LoadRecord(KEY_ONLINE_LEVEL_DATA, onlineLevelData_);
}

template <class Record>
bool MyStorage::LoadRecord(std::string_view key, Record& record) {
    const engine::SettingsStore& store = Store();
    if (!store.HasKey(key)) return false;
    const std::string text = store.GetString(key);
    if (engine::TryFromJsonText(text, record)) return true;
    KeepUnreadableText(key, text);
    return false;
}

void MyStorage::KeepUnreadableText(std::string_view key, const std::string& text) {
    engine::SettingsStore& store = Store();
    const std::string base = std::string(key) + ".corrupt";
    for (int n = 1;; ++n) {
        const std::string backupKey = n == 1 ? base : base + std::to_string(n);
        if (!store.HasKey(backupKey)) {
            store.SetString(backupKey, text);
            return;
        }
        // The same text kept earlier (the key was damaged and never rewritten since): one copy is enough.
        if (store.GetString(backupKey) == text) return;
    }
}

bool MyStorage::SaveNormalLevelData() {
    return Store().SetString(KEY_NORMAL_LEVEL_DATA, engine::ToJsonText(normalLevelData_));
}

bool MyStorage::SaveCustomLevelData() {
    return Store().SetString(KEY_CUSTOM_LEVEL_DATA, engine::ToJsonText(customLevelData_));
}

bool MyStorage::SaveOnlineLevelData() {
    return Store().SetString(KEY_ONLINE_LEVEL_DATA, engine::ToJsonText(onlineLevelData_));
}

engine::SettingsBatch MyStorage::SaveTogether() {
    return engine::SettingsBatch(&Store());
}

int MyStorage::GetEndlessRecord() const {
    return Store().GetInt(KEY_ENDLESS_RECORD, 0);
}

void MyStorage::SetEndlessRecord(int newRecord) {
    if (newRecord > GetEndlessRecord()) Store().SetInt(KEY_ENDLESS_RECORD, newRecord);
}

std::string MyStorage::GetText(std::string_view key) const {
    return Store().GetString(key);
}

bool MyStorage::SetText(std::string_view key, std::string_view text) {
    return Store().SetString(key, text);
}

bool MyStorage::IsGhostOn() const {
    return Store().GetInt(KEY_IS_GHOST_ON, 1) != 0;
}

void MyStorage::SetIsGhostOn(bool isOn) {
    Store().SetInt(KEY_IS_GHOST_ON, isOn ? 1 : 0);
}

std::string MyStorage::GetUserName() {
    const engine::SettingsStore& store = Store();
    if (store.HasKey(KEY_USER_NAME)) return store.GetString(KEY_USER_NAME);
    std::string name = MyUtils::RandomUserName();
    SetUserName(name);
    return name;
}

void MyStorage::SetUserName(const std::string& newUserName) {
    Store().SetString(KEY_USER_NAME, newUserName);
    // A copy, so a listener may register or unregister while being told.
    const std::vector<UserNameListener> listeners = actionChangeUserName;
    for (const UserNameListener& listener : listeners) {
        if (listener.HasCallback()) listener.callback(newUserName);
    }
}

void MyStorage::RegActionChangeUserName(UserNameListener listener) {
    MyStorage* storage = Instance.Get();
    if (storage == nullptr) return;
    // The name first: making the first default name tells the listeners already there, and the new one is told
    // below, so it hears the name exactly once.
    const std::string name = storage->GetUserName();
    storage->actionChangeUserName.push_back(listener);
    if (listener.HasCallback()) listener.callback(name);
}

void MyStorage::UnregActionChangeUserName(const UserNameListener& listener) {
    if (MyStorage* storage = Instance.Get()) std::erase(storage->actionChangeUserName, listener);
}

void MyStorage::UnregActionChangeUserName(const void* owner) {
    if (MyStorage* storage = Instance.Get()) {
        std::erase_if(storage->actionChangeUserName,
                      [owner](const UserNameListener& listener) { return listener.owner == owner; });
    }
}

}  // namespace game
