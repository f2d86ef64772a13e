#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/data/SettingsBatch.h"
#include "game/data/CustomLevelData.h"
#include "game/data/NormalLevelData.h"
#include "game/data/OnlineLevelData.h"
#include "game/data/UserNameListener.h"

namespace game {

/// The player's saved progress: the three level records (held in memory, written whole as JSON after every
/// change), the best endless distance and the display name, all kept in the engine's settings store. Without a
/// settings store it keeps everything in memory for the run.
///
/// A stored record that cannot be read back falls back to that key's default (normal data: level 1 unlocked,
/// written at once); the unreadable text is kept under "<key>.corrupt" ("<key>.corrupt2", ... when an older,
/// different backup is already there). Star counts outside 0 to 3 are clamped, the text kept the same way.
class MyStorage : public engine::Component {
public:
    /// Where the player's own levels are kept: the program's --export-level reads them from there.
    static constexpr std::string_view KEY_CUSTOM_LEVEL_DATA = "KEY_CUSTOM_LEVEL_DATA";

    /// The player's own custom levels.
    [[nodiscard]] game::CustomLevelData& CustomLevelData() { return customLevelData_; }
    /// Stars per numbered level.
    [[nodiscard]] game::NormalLevelData& NormalLevelData() { return normalLevelData_; }
    /// Downloaded shared levels, hidden keys and the time of the last download.
    [[nodiscard]] game::OnlineLevelData& OnlineLevelData() { return onlineLevelData_; }

    /// Told of every new display name; changed only by RegActionChangeUserName/UnregActionChangeUserName.
    std::vector<UserNameListener> actionChangeUserName;

    /// The store created last; null until one is created and once it is destroyed.
    static inline constinit thread_local engine::Ref<MyStorage> Instance;

    /// Loads the three records from the settings store (done once, when the store is created).
    void LoadData();
    /// Writes the normal data as JSON; false when the settings store could not keep it on the device.
    bool SaveNormalLevelData();
    /// Writes the custom levels as JSON; false when the settings store could not keep it on the device.
    bool SaveCustomLevelData();
    /// Writes the online record as JSON; false when the settings store could not keep it on the device.
    bool SaveOnlineLevelData();
    /// While the returned batch lives, every save waits and then reaches the device in one transaction with the
    /// others (all or none), for changes that only make sense together.
    [[nodiscard]] engine::SettingsBatch SaveTogether();

    /// The best endless distance in whole metres, 0 when none is stored.
    [[nodiscard]] int GetEndlessRecord() const;
    /// Stores newRecord only when it beats the stored record.
    void SetEndlessRecord(int newRecord);
    /// Text another part of the game keeps under a key of its own (replays, ghost tracks, best times, the
    /// daily climb); empty when the key holds none.
    [[nodiscard]] std::string GetText(std::string_view key) const;
    /// Stores text under a key of its own; false when the settings store could not keep it on the device.
    bool SetText(std::string_view key, std::string_view text);
    /// Whether the ghost of the best run is drawn while playing; on until switched off.
    [[nodiscard]] bool IsGhostOn() const;
    /// Switches the ghost on or off.
    void SetIsGhostOn(bool isOn);

    /// The display name; the first call ever makes "Guest" plus six digits and stores it through SetUserName.
    [[nodiscard]] std::string GetUserName();
    /// Stores the name as given (no checks), then tells every listener.
    void SetUserName(const std::string& newUserName);

    /// With a store: adds the listener and calls it once with the current name. Without one: does nothing.
    static void RegActionChangeUserName(UserNameListener listener);
    /// With a store: removes every listener equal to this one (same owner and method). Without one: nothing.
    static void UnregActionChangeUserName(const UserNameListener& listener);
    /// With a store: removes every listener of this owner. Without one: nothing.
    static void UnregActionChangeUserName(const void* owner);

protected:
    void Awake() override;

private:
    static constexpr std::string_view KEY_NORMAL_LEVEL_DATA = "KEY_NORMAL_LEVEL_DATA";
    static constexpr std::string_view KEY_ONLINE_LEVEL_DATA = "KEY_ONLINE_LEVEL_DATA";
    static constexpr std::string_view KEY_ENDLESS_RECORD = "KEY_ENDLESS_RECORD";
    static constexpr std::string_view KEY_USER_NAME = "KEY_USER_NAME";
    static constexpr std::string_view KEY_IS_GHOST_ON = "KEY_IS_GHOST_ON";

    /// The engine's settings store, or the in-memory one when the engine has none.
    [[nodiscard]] engine::SettingsStore& Store() const;
    /// Reads the record under key; false when the key is missing or its text is unreadable (then kept aside).
    template <class Record>
    bool LoadRecord(std::string_view key, Record& record);
    /// Keeps an unreadable (or mended) text under the first free backup key of key (or where it already is).
    void KeepUnreadableText(std::string_view key, const std::string& text);

    game::CustomLevelData customLevelData_;
    game::NormalLevelData normalLevelData_;
    game::OnlineLevelData onlineLevelData_;
    mutable engine::MemorySettingsStore memoryStore_;  // stands in when the engine has no settings store
};

}  // namespace game
