#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the command line asked for.
struct Options {
    bool headless = false;
    bool driver = false;
    int frames = -1;  ///< headless: frames to run, -1 until the program quits
    std::string screenshot;
    std::string dataDir;
    /// Address of a level-share database ("http://host:port"); empty: the embedded one in the data folder.
    std::string dbUrl;
    int screenWidth = 540;
    int screenHeight = 960;
    std::optional<uint64_t> seed;
    bool adsOffline = false;
    bool signInRefused = false;
    bool endless = false;
    bool bot = false;
    bool gizmos = false;
    /// --replay: a replay file to play headless, printing its outcome.
    std::string replayFile;
    /// --export-replay: which stored replay to write ("level-N", "endless", "daily") and where.
    std::string exportWhich;
    std::string exportFile;
    bool help = false;
};

/// Parses the arguments (without the program name); on a bad argument returns nothing and sets `error`.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text.
[[nodiscard]] std::string UsageText();

/// The default data folder: $XDG_DATA_HOME/upbounce or ~/.local/share/upbounce.
[[nodiscard]] std::string DefaultDataDir();

}  // namespace app
