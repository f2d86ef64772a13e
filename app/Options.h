#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace app {

/// What the command line asked for.
struct Options {
    bool headless = false;
    bool driver = false;
    int frames = -1;  ///< headless: frames to run, -1 until the program quits
    std::string screenshot;
    std::string dataDir;
    /// --bot without --data-dir: the run gets a temporary data folder (dataDir is empty until the program
    /// makes it), so a bot never plays on the player's own data.
    bool tempDataDir = false;
    /// Address of a level-share database ("http://host:port"); empty: the embedded one in the data folder.
    std::string dbUrl;
    /// What the game's clock reads at start, "YYYY-MM-DD HH:MM:SS" local time; empty: the system clock.
    std::string now;
    int screenWidth = 540;
    int screenHeight = 960;
    std::optional<uint64_t> seed;
    bool adsOffline = false;
    bool signInRefused = false;
    bool endless = false;
    bool bot = false;
    bool gizmos = false;
    /// Not a switch: seconds the web page had shown its own loading cover when the game started.
    float loadingShownSeconds = 0.0f;
    bool timings = false;  ///< report how long each start-up step took
    /// --replay: a replay file to play headless, printing its outcome.
    std::string replayFile;
    /// --export-replay: which stored replay to write ("level-N", "endless", "daily") and where.
    std::string exportWhich;
    std::string exportFile;
    /// --export-level: the player's own level number N (1-based, in the order of their list) and where to write it.
    int exportLevel = 0;
    std::string exportLevelFile;
    std::optional<engine::log::Level> logLevel;  ///< --log-level; unset keeps the build's own default
    bool help = false;
    /// --solve: search a level for a winning run and print one JSON line.
    bool solve = false;
    std::string solveFile;           ///< the custom level to solve (its record's JSON), or empty with solveLevel
    int solveLevel = 0;              ///< the numbered level to solve, or 0 with solveFile
    int solveStars = 0;              ///< the fewest stars the run must take
    double solveBudgetMs = 60000.0;  ///< wall time the search may take
};

/// Parses the arguments (without the program name); on a bad argument returns nothing and sets `error` to
/// one line naming the problem.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text.
[[nodiscard]] std::string UsageText();

/// The default data folder: $XDG_DATA_HOME/upbounce or ~/.local/share/upbounce.
[[nodiscard]] std::string DefaultDataDir();

}  // namespace app
