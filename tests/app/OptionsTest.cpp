/*
 * Checks command-line parsing from three sides: accepted argument lists, refused ones, and the
 * usage text printed in the README. The first two tests are tables run in a loop, each row handed
 * to app::ParseOptions with a fresh error string. An accepted row is compared with a default
 * Options that the row's own function has edited, so an option that disturbs an unrelated field
 * fails as well. A refused row must produce exactly the expected message. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/Options.h"

namespace {

/// Every field, so that a case states all that its command line changes.
auto Fields(const app::Options& o) {
    // The tuple holds references into `o`, so it must not outlive it. A field missing from this
    // list is compared by no case, so a new option has to be added here too.
    return std::tie(o.headless, o.driver, o.frames, o.screenshot, o.dataDir, o.tempDataDir, o.dbUrl, o.now,
                    o.screenWidth, o.screenHeight, o.seed, o.adsOffline, o.signInRefused, o.endless, o.bot, o.gizmos,
                    o.timings, o.replayFile, o.exportWhich, o.exportFile, o.exportLevel, o.exportLevelFile, o.logLevel,
                    o.help, o.solve, o.solveFile, o.solveLevel, o.solveStars, o.solveBudgetMs);
}

TEST(Options, EachCommandLineGivesItsOptions) {
    struct Case {
        std::vector<std::string> args;
        // Gets an Options already holding the defaults and sets just the differences; a row whose
        // function does nothing expects pure defaults.
        std::function<void(app::Options&)> change;  // what differs from no arguments at all
    };
    const std::vector<Case> cases{
        {{}, [](app::Options&) {}},
        {{"--headless", "--frames", "0"},
         [](app::Options& o) {
             o.headless = true;
             // Zero is the lowest frame count accepted and has to be kept as a real value.
             o.frames = 0;
         }},
        {{"--frames=240"}, [](app::Options& o) { o.frames = 240; }},
        {{"--frames", "5", "--frames", "7"}, [](app::Options& o) { o.frames = 7; }},  // the last one counts
        {{"--driver"},
         [](app::Options& o) {
             // One flag sets two fields: --driver implies headless without --headless being given.
             o.driver = true;
             o.headless = true;
         }},
        {{"--data-dir", "drv"}, [](app::Options& o) { o.dataDir = "drv"; }},
        {{"--screen", "64x8192", "--seed", "0", "--ads", "offline", "--signin", "refuse"},
         [](app::Options& o) {
             // Both ends of the permitted size range, 64 and 8192, are themselves valid, and width
             // and height are checked separately.
             o.screenWidth = 64;
             o.screenHeight = 8192;
             o.seed = 0;
             o.adsOffline = true;
             o.signInRefused = true;
         }},
        {{"--ads", "online", "--signin", "accept", "--gizmos", "--timings"},
         [](app::Options& o) {
             // "online" and "accept" are valid values that leave adsOffline and signInRefused at
             // their defaults, so neither is set here.
             o.gizmos = true;
             o.timings = true;
         }},
        {{"--now", "2031-05-02 10:30:00", "--db", "https://127.0.0.1:8443"},
         [](app::Options& o) {
             o.now = "2031-05-02 10:30:00";
             o.dbUrl = "https://127.0.0.1:8443";
         }},
        // A bot never plays on the player's data: without --data-dir the program gives it a folder of its own.
        {{"--headless", "--endless", "--bot"},
         [](app::Options& o) {
             o.headless = o.endless = o.bot = o.tempDataDir = true;
             // The expected value starts out with the default folder, so it has to be emptied
             // here; tempDataDir marks the run as needing its own folder.
             o.dataDir.clear();
         }},
        {{"--headless", "--endless", "--bot", "--data-dir", "mine"},
         [](app::Options& o) {
             o.headless = o.endless = o.bot = true;
             o.dataDir = "mine";
         }},
        {{"--log-level", "trace"}, [](app::Options& o) { o.logLevel = engine::log::Level::Trace; }},
        {{"--log-level", "off"}, [](app::Options& o) { o.logLevel = engine::log::Level::Off; }},
        {{"--log-level", "error"}, [](app::Options& o) { o.logLevel = engine::log::Level::Error; }},
        {{"--headless", "--replay", "r.txt"},
         [](app::Options& o) {
             o.headless = true;
             o.replayFile = "r.txt";
         }},
        {{"--export-replay", "level-3", "out.txt"},
         [](app::Options& o) {
             // This option takes two values in a row, the first going to exportWhich and the
             // second to exportFile.
             o.exportWhich = "level-3";
             o.exportFile = "out.txt";
         }},
        {{"--export-level", "2", "lvl.json"},
         [](app::Options& o) {
             o.exportLevel = 2;
             o.exportLevelFile = "lvl.json";
         }},
        {{"--solve", "a.json", "--stars", "2", "--budget-ms", "9"},
         [](app::Options& o) {
             o.solve = true;
             o.solveFile = "a.json";
             o.solveStars = 2;
             o.solveBudgetMs = 9;
         }},
        {{"--solve", "--level", "30"},
         [](app::Options& o) {
             // With --level there is no file after --solve, so solveFile keeps its default.
             o.solve = true;
             o.solveLevel = 30;
         }},
        {{"-h"}, [](app::Options& o) { o.help = true; }},
        {{"--help", "--frames", "3"},
         [](app::Options& o) {
             // Asking for help does not end parsing: the --frames after it is still read.
             o.help = true;
             o.frames = 3;
         }},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        // The comparison below prints no field values on failure, so this trace is what identifies
        // the failing row.
        SCOPED_TRACE(joined);
        std::string error;
        const auto got = app::ParseOptions(c.args, error);
        // Must be an ASSERT, because the result is dereferenced below; a refused row therefore
        // ends the test and the rows after it do not run.
        ASSERT_TRUE(got) << error;
        app::Options want;
        // Set before the row's change runs, so that --data-dir rows can replace it and the bot row
        // can clear it.
        want.dataDir = app::DefaultDataDir();
        c.change(want);
        EXPECT_TRUE(Fields(*got) == Fields(want));
    }
}

TEST(Options, EachBadCommandLineIsOnePlainLineNamingTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The quoted part is the piece that failed: "12" has no x and is quoted whole, while "10x10"
    // splits into two numbers and only the "10" below 64 is quoted. The last rows hold options
    // that are valid singly but wrong in combination.
    const std::vector<Case> cases{
        // A value is never another option.
        {{"--data-dir", "--data-dir", "drv"}, "--data-dir needs a folder"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--frames", "--headless"}, "--frames needs a number of frames"},
        {{"--seed", "-1"}, "--seed needs a non-negative number, not '-1'"},
        {{"--seed", "--", "1"}, "--seed needs a number"},
        {{"--export-replay", "level-1"},
         "--export-replay needs which replay (level-N, endless or daily) and a file to write"},
        {{"--export-level", "1"}, "--export-level needs the number of one of your levels and a file to write"},
        // Found by the fuzzer: a cluster of short flags where the second value goes is taken as flags.
        {{"--export-replay", "s", "-hhhh"},
         "--export-replay needs which replay (level-N, endless or daily) and a file to write"},
        {{"--export-level", "0", "f.json"}, "--export-level needs a level number from 1, not '0'"},
        {{"--log-level"}, "--log-level needs trace, debug, info, warn, error or off"},
        {{"--log-level", "loud"}, "--log-level takes trace, debug, info, warn, error or off, not 'loud'"},
        {{"--frames", "ten"}, "--frames needs a number from 0 to 100000000, not 'ten'"},
        {{"--frames", "100000001"}, "--frames needs a number from 0 to 100000000, not '100000001'"},
        {{"--screen", "12"}, "--screen needs WIDTHxHEIGHT between 64 and 8192, not '12'"},
        {{"--screen", "10x10"}, "--screen needs WIDTHxHEIGHT between 64 and 8192, not '10'"},
        {{"--ads", "maybe"}, "--ads takes 'offline' or 'online', not 'maybe'"},
        {{"--signin", "later"}, "--signin takes 'refuse' or 'accept', not 'later'"},
        {{"--now", "tomorrow"}, "--now needs a local time \"YYYY-MM-DD HH:MM:SS\", not 'tomorrow'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "drv"}, "unexpected argument 'drv'"},
        {{"--export-replay", "daily", "a.txt", "b.txt"}, "unexpected argument 'b.txt'"},
        {{"--solve"}, "--solve needs a level file or --level N (one of them)"},
        {{"--stars", "3"}, "--level, --stars and --budget-ms go with --solve"},
        {{"--replay", "r.txt"}, "--replay plays headless: add --headless"},
    };
    for (const Case& c : cases) {
        // front() needs at least one argument, so a row with an empty list cannot go in this
        // table.
        SCOPED_TRACE(c.args.front());
        // Declared inside the loop so that a message left by an earlier row cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(app::ParseOptions(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(Options, TheReadmeListsTheOptionsAsHelpPrintsThem) {
    // Built from the source directory, so the working directory does not matter. An unreadable
    // file gives an empty string, which fails at the heading search.
    std::ifstream in(std::string(UPBOUNCE_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const size_t section = readme.find("## The program");
    ASSERT_NE(section, std::string::npos);
    const size_t open = readme.find("```\n", section);
    ASSERT_NE(open, std::string::npos);
    // Starts 4 characters on, past the three backticks and the newline; searching from `open`
    // would find the opening fence again.
    const size_t close = readme.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    // The newline before the closing fence is part of the compared text. With open at 100 and
    // close at 150, this takes 46 characters from 104.
    EXPECT_EQ(readme.substr(open + 4, close - open - 4), app::UsageText());
}

}  // namespace
