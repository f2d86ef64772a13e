// --export-level N FILE: one of the player's own levels, written as the record --solve reads.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Runners.h"
#include "engine/data/JsonRecord.h"
#include "engine/data/SqliteSettingsStore.h"
#include "game/data/CustomLevelData.h"
#include "game/data/MyStorage.h"

namespace app {

// Returns 0 once the file is written and one JSON line is on out, or 1 with the reason on err and
// nothing on out. exportLevel counts from 1, a lower bound ParseOptions enforces; here just the
// upper end is checked.
int ExportLevel(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string what = "upbounce: --export-level " + std::to_string(options.exportLevel) + ": ";
    const std::filesystem::path db = std::filesystem::path(options.dataDir) / "settings.db";
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(db, ec)) {
        err << what << "there is no saved data in '" << options.dataDir << "'\n";
        return 1;
    }
    game::CustomLevelData levels;
    {
        // The store lives in this inner block, so it is closed before the export file is opened.
        const engine::SqliteSettingsStore settings(db);
        const std::string text = settings.GetString(game::MyStorage::KEY_CUSTOM_LEVEL_DATA);
        // An unreadable record is no list: the game itself starts an empty one then.
        if (!text.empty() && !engine::TryFromJsonText(text, levels)) levels = {};
    }
    const int count = static_cast<int>(levels.listLevels.size());
    // An empty slot is refused like a number past the end. With three levels, asking for 4 answers
    // "your levels are 1 to 3".
    if (options.exportLevel > count || !levels.listLevels[options.exportLevel - 1]) {
        err << what
            << (count == 0 ? "there are no levels of your own in '" + options.dataDir + "'"
                           : "your levels are 1 to " + std::to_string(count))
            << "\n";
        return 1;
    }
    const game::CustomLevelDataItem& level = *levels.listLevels[options.exportLevel - 1];
    std::ofstream file(options.exportLevelFile, std::ios::binary | std::ios::trunc);
    file << engine::ToJsonText(level) << '\n';
    // Closing flushes the buffered text, so a late write error shows in the test below, as does a
    // failed open.
    file.close();
    if (!file) {
        err << what << "cannot write '" << options.exportLevelFile << "'\n";
        return 1;
    }
    nlohmann::ordered_json line{{"ok", true},
                                {"level", options.exportLevel},
                                {"name", level.name},
                                {"blocks", level.listBlocks.size()},
                                {"path", options.exportLevelFile}};
    out << line.dump() << std::endl;
    return 0;
}

}  // namespace app
