#include "game/online/SharedLevelsDatabase.h"

#include "engine/data/SettingsStore.h"
#include "engine/db/EmbeddedDatabase.h"
#include "game/flow/GameConfig.h"
#ifndef __EMSCRIPTEN__
#include "engine/db/RestDatabase.h"
#endif

namespace game {

SharedLevelsDatabase SharedLevelsDatabase::Open(const GameConfig& config, const engine::SettingsStore* settings) {
    SharedLevelsDatabase out;
    if (config.makeDatabase) {
        out.database = config.makeDatabase();
        return out;
    }
    std::string url = config.dbUrl;
    if (url.empty() && settings != nullptr) url = settings->GetString(SETTING_DB_URL, "");
#ifndef __EMSCRIPTEN__
    if (!url.empty()) {
        // A malformed address shows in the start-up check, so the service reports it and stays off.
        out.database = std::make_unique<engine::db::RestDatabase>(url);
        out.address = url;
        return out;
    }
#else
    (void)url;
#endif
#ifdef __EMSCRIPTEN__
    // The browser build has no sockets, and keeps its shared levels for the visit only: a database file
    // beside the saves would make every copy of the saves to the browser's storage slower, and a page
    // closed right after a win could lose the win.
    out.address = ":memory:";
#else
    out.address = config.sharedLevelsFile.empty() ? std::string(":memory:") : config.sharedLevelsFile;
#endif
    out.database = std::make_unique<engine::db::EmbeddedDatabase>(out.address, "magicNumber");
    out.embedded = true;
    return out;
}

}  // namespace game
