// The player's stored records as the store loads them at start: any text under the record keys (pieces of the
// input split at NUL bytes) leaves a usable store whose star counts are in range, and every record it holds is
// written as a text that reads back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/data/MyStorage.h"

namespace {

template <class Record>
void RequireStableText(const Record& record) {
    const std::string text = engine::ToJsonText(record);
    Record again;
    if (!engine::TryFromJsonText(text, again) || engine::ToJsonText(again) != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine engine;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    for (size_t start = 0; pieces.size() < 4;) {
        const size_t end = input.find('\0', start);
        pieces.push_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    engine::MemorySettingsStore settings;
    const char* keys[] = {"KEY_NORMAL_LEVEL_DATA", "KEY_CUSTOM_LEVEL_DATA", "KEY_ONLINE_LEVEL_DATA", "KEY_USER_NAME"};
    for (size_t i = 0; i < pieces.size(); ++i) settings.SetString(keys[i], pieces[i]);
    engine.SetSettings(&settings);

    engine::GameObject& object = engine.CreateObject("Storage");
    game::MyStorage& storage = object.AddComponent<game::MyStorage>();
    const game::NormalLevelData& normal = storage.NormalLevelData();
    if (normal.listLevelStar.empty()) __builtin_trap();  // level 1 is always playable
    for (const int32_t stars : normal.listLevelStar) {
        if (stars < 0 || stars > game::NormalLevelData::kMaxStars) __builtin_trap();
    }
    const int total = normal.TotalStars();
    if (total < 0 || total > 3 * static_cast<int64_t>(normal.listLevelStar.size())) __builtin_trap();
    (void)storage.OnlineLevelData().NeedDownload();
    (void)storage.OnlineLevelData().ListShowedLevels();
    (void)storage.GetUserName();
    RequireStableText(storage.NormalLevelData());
    RequireStableText(storage.CustomLevelData());
    RequireStableText(storage.OnlineLevelData());

    engine.Destroy(object);
    engine.Tick();
    engine.SetSettings(nullptr);
    return 0;
}
