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
    // The browser build has no sockets: it always keeps its shared levels on the device.
    out.address = config.sharedLevelsFile.empty() ? std::string(":memory:") : config.sharedLevelsFile;
    out.database = std::make_unique<engine::db::EmbeddedDatabase>(out.address, "magicNumber");
    out.embedded = true;
    return out;
}

}  // namespace game
