/*
 * Turns the command line's choice of level into a solver request, runs the search and prints the
 * result as one JSON line. A numbered level is only checked against the count of levels, while a
 * level file passes a chain of checks, each with its own message. Reasons for an unreadable level
 * go to the error stream with code 2, so the output stream carries nothing but results.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/Runners.h"
#include "engine/data/JsonRecord.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/data/BuildingBlockId.h"
#include "game/data/CustomLevelRules.h"
#include "game/solver/LevelSolver.h"

namespace app {

namespace {

constexpr std::streamsize kMaxLevelFileBytes = 1 << 20;  // a level at the block limit is far smaller

// The switch has no default; the return after it covers a value outside the four names.
const char* SteerName(game::SteerState s) {
    switch (s) {
        case game::SteerState::None:
            return "none";
        case game::SteerState::Left:
            return "left";
        case game::SteerState::Right:
            return "right";
        case game::SteerState::Both:
            return "both";
    }
    return "none";
}

/// Reads a custom level's record from a file; false with the reason when it is not one the game can play.
bool ReadLevelFile(const std::string& path, game::CustomLevelDataItem& level, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path + "'";
        return false;
    }
    // One byte more than the limit is asked for: a file of 1048576 bytes passes, while a larger
    // one fills the extra byte and is refused below without being read whole.
    std::string text(static_cast<size_t>(kMaxLevelFileBytes) + 1, '\0');
    in.read(text.data(), kMaxLevelFileBytes + 1);
    // A file shorter than the buffer sets the end and fail bits in normal use, so only bad() tells
    // of a real read error.
    if (in.bad()) {
        error = "cannot read '" + path + "'";
        return false;
    }
    // Cuts off the zero bytes that the read did not fill, which would not parse as JSON. An empty
    // file becomes an empty text and is refused as not JSON.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > static_cast<size_t>(kMaxLevelFileBytes)) {
        error = "'" + path + "' is larger than a level can be (1 MB)";
        return false;
    }
    // One plain sentence for a file that is no level: the parser's own account says nothing to a player.
    if (!nlohmann::json::accept(text)) {
        error = "'" + path + "' is not JSON, so it is no level";
        return false;
    }
    if (!engine::TryFromJsonText(text, level)) {
        error = "'" + path + "' is JSON but not a level record";
        return false;
    }
    if (const auto fault = game::CustomLevelRules::FindFault(level)) {
        error = "'" + path + "' is not a level the game can play: " + *fault;
        return false;
    }
    // Without the finish rope nothing can be won: no level, rather than a search that cannot succeed.
    const bool hasRope = std::any_of(level.listBlocks.begin(), level.listBlocks.end(),
                                     [](const auto& block) { return block.id == game::BuildingBlockId::RopeWin; });
    if (!hasRope) {
        error = "'" + path + "' is no level: it has no finish rope";
        return false;
    }
    return true;
}

}  // namespace

int RunSolve(const Options& options, std::ostream& out, std::ostream& err) {
    game::solver::SolveRequest request;
    std::string name;
    // A positive level number takes precedence; solveFile is read only without one.
    if (options.solveLevel > 0) {
        const int count = game::NumberedLevels().NLevels();
        if (options.solveLevel > count) {
            err << "upbounce: --level " << options.solveLevel << ": there are levels 1 to " << count << "\n";
            return 2;
        }
        request.level = game::solver::LevelSource::Numbered(options.solveLevel);
        name = "level " + std::to_string(options.solveLevel);
    } else {
        game::CustomLevelDataItem level;
        std::string error;
        if (!ReadLevelFile(options.solveFile, level, error)) {
            err << "upbounce: --solve: " << error << "\n";
            return 2;
        }
        request.level = game::solver::LevelSource::Custom(level);
        name = options.solveFile;
    }
    request.requiredStars = options.solveStars;
    request.budgetMs = options.solveBudgetMs;
    const game::solver::SolveResult result = game::solver::SolveLevel(request);

    nlohmann::ordered_json line;
    line["level"] = name;
    line["found"] = result.found;
    line["stop"] = game::solver::SolveStopName(result.stop);
    line["ticks"] = result.ticks;
    line["stars"] = result.stars;
    line["starsInLevel"] = result.starsInLevel;
    line["states"] = result.statesExplored;
    line["distinctStates"] = result.distinctStates;
    line["ticksSimulated"] = result.ticksSimulated;
    // Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
    line["ms"] = std::round(result.milliseconds * 10.0) / 10.0;
    if (!result.found) line["message"] = result.message;
    // Made an array explicitly, so a result without steering prints [] and not null.
    nlohmann::ordered_json input = nlohmann::ordered_json::array();
    // Each run becomes a pair such as ["left", 12]: the steering held and for how many ticks.
    for (const game::solver::SteerRun& run : result.input) input.push_back({SteerName(run.state), run.ticks});
    line["input"] = std::move(input);
    out << line.dump() << std::endl;
    return result.found ? 0 : 1;
}

}  // namespace app
