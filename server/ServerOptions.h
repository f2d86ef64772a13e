#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "server/ApiLimits.h"

namespace levelshare {

/// What the program does: serve (no subcommand), or one of the store's subcommands, then stop.
enum class ServerCommand { Serve, Export, Import, Remove };

/// What the level-share server's command line asked for.
struct ServerOptions {
    ServerCommand command = ServerCommand::Serve;
    std::string bind = "127.0.0.1";           ///< loopback unless told to serve wider
    int port = 8080;                          ///< 0: any free port (printed at start)
    std::string store = "levelshare.sqlite";  ///< a SQLite file or a postgresql:// URL
    int connections = 4;                      ///< PostgreSQL connections of this process
    int perAddress = 256;                     ///< connections one client address may hold open
    int cacheMs = 1000;                       ///< how long a read's answer is kept; 0: not at all
    std::string web;                          ///< the browser build served beside the API; empty: none
    std::vector<std::string> allowOrigins;    ///< other origins whose pages may call the API (CORS)
    std::string portFile;                     ///< where to write the port once listening; empty: nowhere
    ApiLimits limits;                         ///< what one address or device may ask
    engine::log::Level logLevel = engine::log::Level::Info;
    std::string file;  ///< export: where to write the levels; import: where to read them
    std::string key;   ///< remove: the level's key under custom-levels
    /// Set when --help was asked for: the usage text (of the subcommand when one was named) to print.
    std::string help;
};

/// Parses the arguments (without the program name); nothing, with the reason in error (one line), on a bad one.
/// The store is checked too (see CheckStore).
[[nodiscard]] std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);
/// The usage text (--help).
[[nodiscard]] std::string ServerUsage();
/// Why the server cannot use the store named by --store, or nothing: a postgresql:// (or postgres://) URL is
/// PostgreSQL's; any other scheme:// is refused; anything else is a SQLite file, whose folder must exist and
/// which must not be a folder itself. mustExist: the file must be there already (a subcommand that only reads or
/// removes must not make a new, empty store).
[[nodiscard]] std::optional<std::string> CheckStore(const std::string& store, bool mustExist = false);
/// The store for a log line: a password in a URL (user:password@ or password=...) is shown as "***".
[[nodiscard]] std::string RedactStore(const std::string& store);

}  // namespace levelshare
