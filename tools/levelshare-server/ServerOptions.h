#pragma once

#include <optional>
#include <string>
#include <vector>

namespace levelshare {

/// What the level-share server's command line asked for.
struct ServerOptions {
    std::string bind = "127.0.0.1";           ///< loopback unless told to serve wider
    int port = 8080;                          ///< 0: any free port (printed at start)
    std::string store = "levelshare.sqlite";  ///< a SQLite file or a postgresql:// URL
    int connections = 4;                      ///< PostgreSQL connections of this process
    std::string web;                          ///< the browser build served beside the API; empty: none
    std::vector<std::string> allowOrigins;    ///< other origins whose pages may call the API (CORS)
    std::string portFile;                     ///< where to write the port once listening; empty: nowhere
    bool help = false;
};

/// Parses the arguments (without the program name); nothing, with the reason in error, on a bad one.
[[nodiscard]] std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);
/// The usage text.
[[nodiscard]] std::string ServerUsage();
/// The store for a log line: a password in a URL (user:password@ or password=...) is shown as "***".
[[nodiscard]] std::string RedactStore(const std::string& store);

}  // namespace levelshare
