#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "db/Database.h"

namespace engine {
class SettingsStore;
}

namespace game {

struct GameConfig;

/// The database the level sharing runs on, as this run is configured: a level-share server when the command
/// line (--db) or the setting SETTING_DB_URL gives its address (the command line first; RestDatabase natively,
/// FetchDatabase in the browser), else the embedded database in the data folder, which keeps shared levels on this
/// device, or none at all where sharing needs a server (GameConfig::sharingNeedsServer).
struct SharedLevelsDatabase {
    /// Settings key of the level-share server's base address ("http://host:port").
    static constexpr std::string_view SETTING_DB_URL = "SETTING_DB_URL";
    /// The embedded database's file in the data folder.
    static constexpr std::string_view kFileName = "shared-levels.db";

    std::unique_ptr<engine::db::Database> database;  ///< null: no sharing, for want of a server
    bool embedded = false;  ///< the database of this device (seeded with sample levels on first use)
    std::string address;    ///< the server's address, or the embedded database's file

    /// Makes the database: config.makeDatabase when set, else the choice above; a server's client signs its writes
    /// with the device's secret (DeviceSecret, made and kept in settings on first use). settings may be null.
    [[nodiscard]] static SharedLevelsDatabase Open(const GameConfig& config, engine::SettingsStore* settings);
};

}  // namespace game
