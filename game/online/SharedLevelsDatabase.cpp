#include "game/online/SharedLevelsDatabase.h"

#include "db/EmbeddedDatabase.h"
#include "engine/data/SettingsStore.h"
#include "game/flow/GameConfig.h"
#include "game/online/DeviceSecret.h"
#ifdef __EMSCRIPTEN__
#include "db/FetchDatabase.h"
#else
#include "db/RestDatabase.h"
#endif

namespace game {

SharedLevelsDatabase SharedLevelsDatabase::Open(const GameConfig& config, engine::SettingsStore* settings) {
    SharedLevelsDatabase out;
    if (config.makeDatabase) {
        out.database = config.makeDatabase();
        return out;
    }
    std::string url = config.dbUrl;
    if (url.empty() && settings != nullptr) url = settings->GetString(SETTING_DB_URL, "");
    if (!url.empty()) {
        // A malformed address shows in the start-up check, so the service reports it and stays off.
#ifdef __EMSCRIPTEN__
        engine::db::FetchOptions options;
        options.deviceSecret = DeviceSecret::Get(settings);
        out.database = std::make_unique<engine::db::FetchDatabase>(url, options);
#else
        engine::db::RestOptions options;
        options.deviceSecret = DeviceSecret::Get(settings);
        out.database = std::make_unique<engine::db::RestDatabase>(url, options);
#endif
        out.address = url;
        return out;
    }
    if (config.sharingNeedsServer) return out;  // no database: sharing needs a connection
#ifdef __EMSCRIPTEN__
    // Not reached in the page, which needs a server; were it, a database file beside the saves would make every
    // copy of the saves to the browser's storage slower.
    out.address = ":memory:";
#else
    out.address = config.sharedLevelsFile.empty() ? std::string(":memory:") : config.sharedLevelsFile;
#endif
    out.database = std::make_unique<engine::db::EmbeddedDatabase>(out.address, "magicNumber");
    out.embedded = true;
    return out;
}

}  // namespace game
