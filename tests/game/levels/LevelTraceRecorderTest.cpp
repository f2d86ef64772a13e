// Records the winning input trace of every numbered level, assets/levels/level_NN.trace.json, by
// searching steering plans with the bot on the real game (see LevelSearch.h); the bot presses
// through the input queue as two thumbs would, so every trace is human-like (docs/architecture.md
// describes the form). It rewrites the files, so it is disabled; run it after changing a level or
// the game's tuning, then rebuild so the new traces are compiled in (a release build records all
// thirty in a few seconds; levels can be recorded in parallel processes):
//   build/debug/upbounce-tests --gtest_also_run_disabled_tests --gtest_filter='LevelTraceRecorder.*'
// UPBOUNCE_RECORD_LEVELS limits it to some levels, e.g. UPBOUNCE_RECORD_LEVELS=3,7-9.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/content/normal/NumberedLevels.h"
#include "game/data/Levels.h"
#include "tests/game/levels/LevelRun.h"
#include "tests/game/levels/LevelSearch.h"

namespace {

constexpr int kMaxRunsPerLevel = 6000;

/// The levels named by UPBOUNCE_RECORD_LEVELS ("3,7-9"), or every level when it is not set.
std::set<int> LevelsToRecord(int nLevels) {
    std::set<int> out;
    const char* wanted = std::getenv("UPBOUNCE_RECORD_LEVELS");
    if (!wanted || !*wanted) {
        for (int n = 1; n <= nLevels; ++n) out.insert(n);
        return out;
    }
    std::stringstream items(wanted);
    std::string item;
    while (std::getline(items, item, ',')) {
        const size_t dash = item.find('-');
        const int from = std::atoi(item.substr(0, dash).c_str());
        const int to = dash == std::string::npos ? from : std::atoi(item.substr(dash + 1).c_str());
        for (int n = std::max(1, from); n <= std::min(nLevels, to); ++n) out.insert(n);
    }
    return out;
}

/// The trace as JSON text, one event per line so a change reads well in a diff.
std::string TraceText(const game::LevelTrace& trace) {
    std::ostringstream s;
    s << "{\n  \"level\": " << trace.level << ",\n  \"stars\": " << trace.stars << ",\n  \"frames\": " << trace.frames
      << ",\n  \"events\": [";
    for (size_t i = 0; i < trace.events.size(); ++i) {
        const game::TraceEvent& e = trace.events[i];
        s << (i == 0 ? "\n" : ",\n") << "    {\"frame\": " << e.frame << ", \"button\": \"" << e.button
          << "\", \"down\": " << (e.down ? "true" : "false") << "}";
    }
    s << "\n  ]\n}\n";
    return s.str();
}

TEST(LevelTraceRecorder, DISABLED_RecordsAWinningTraceForEveryLevel) {
    const int nLevels = game::NumberedLevels().NLevels();
    ASSERT_GT(nLevels, 0);
    for (const int level : LevelsToRecord(nLevels)) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::string log;
        const std::optional<game::LevelTrace> trace = levels::SearchWinningTrace(level, kMaxRunsPerLevel, &log);
        std::printf("%s", log.c_str());
        if (!trace) {
            ADD_FAILURE() << "no winning trace with every star found";
            continue;
        }
        // The trace alone, on a fresh game, must win again: the game is deterministic.
        levels::OwnGame game;
        levels::LevelRun run(game.engine, level);
        ASSERT_TRUE(run.Started());
        run.Replay(*trace);
        EXPECT_TRUE(run.WinReported());
        EXPECT_EQ(run.StarsTaken(), trace->stars);
        if (!run.WinReported() || run.StarsTaken() != trace->stars) continue;

        char name[64];
        std::snprintf(name, sizeof name, "/assets/levels/level_%02d.trace.json", level);
        const std::string path = std::string(UPBOUNCE_SOURCE_DIR) + name;
        std::ofstream out(path, std::ios::trunc);
        out << TraceText(*trace);
        out.close();
        EXPECT_TRUE(out.good()) << "cannot write " << path;
    }
}

}  // namespace
