/*
 * Turns the program's arguments into an Options value in one pass from left to right, then checks
 * the rules that join several options, and last fills in the data folder. A bad argument ends the
 * work at once with a message and no result, so a caller does not get half-filled options. Because
 * the joint rules wait until the pass is over, the order of the options does not matter to them.
 * Numbers, the server address and the clock time are checked for form here, while files and
 * folders are left for the runners to open.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

#include "engine/db/DbUrl.h"
#include "game/data/Clock.h"

namespace app {

namespace {

// Accepts the string only if the whole of it is a decimal number. from_chars reads "12x" as 12 and
// stops at the x, so the pointer test is what turns it down. An empty string, a leading space or
// plus sign, and a number too large for long long fail too. A minus sign is accepted, which is why
// callers test the range themselves.
bool ParseInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// This text and the branches of ParseOptions are kept in step by hand: a new option needs a line
// here as well.
std::string UsageText() {
    return "usage: upbounce [options]\n"
           "  (no options)             play in a window\n"
           "  --headless --frames N    run N frames without a window (without --headless: close the window after N)\n"
           "  --screenshot FILE.png    write what the screen shows at the end\n"
           "  --driver                 JSON-lines automation on stdin/stdout (headless)\n"
           "  --data-dir DIR           where the player's data lives\n"
           "  --db URL                 share levels through the level-share server at URL (http://host:port)\n"
           "  --now \"YYYY-MM-DD HH:MM:SS\"  start the game's clock at this local time\n"
           "  --screen WxH             screen size in pixels (headless default 540x960)\n"
           "  --seed N                 seed the random generator\n"
           "  --ads offline            every advertisement load fails\n"
           "  --signin refuse          the game-services sign-in is refused\n"
           "  --endless --bot          let the built-in bot play an endless run (with --headless --frames N)\n"
           "  --gizmos                 draw debug outlines\n"
           "  --timings                report on stderr how long each start-up step took\n"
           "  --solve FILE|--level N   search a custom level (its record's JSON) or numbered level N for a\n"
           "                           winning run; prints one JSON line (with --stars N: take N stars at least,\n"
           "                           --budget-ms N: give up after N ms, 60000 by default)\n"
           "  --headless --replay FILE play a replay file and print its outcome as one JSON line\n"
           "  --export-replay WHICH FILE  write the stored replay WHICH (level-N, endless, daily) to FILE\n"
           "  --help                   this text\n";
}

// A variable that is set but empty counts as unset, or an empty XDG_DATA_HOME would give
// "/upbounce" at the root of the disk. With neither variable the folder is relative to the working
// directory. This just builds the path and creates nothing.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/upbounce";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/upbounce";
    return "upbounce-data";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool solveDetail = false;  // --level, --stars or --budget-ms, which mean nothing without --solve
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current one and moves i onto it, so the loop does not read
        // it again as an option. The text is taken even if it starts with a dash: "--seed -5" gets
        // as far as the range check and its message. At the end of the list it sets the error
        // itself, and the caller has only to return.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            // Points into args, so it holds as long as the caller's vector does; the branches copy
            // what they keep.
            return &args[++i];
        };
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--driver") {
            o.driver = true;
            // Implied, so --driver needs no --headless beside it and also satisfies the --replay
            // check below.
            o.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            // The upper bound keeps the cast to int exact. Since negative numbers are refused, -1
            // in the field can still mean that no count was given.
            if (!ParseInt(*v, n) || n < 0 || n > 100000000) {
                error = "--frames needs a number from 0 to 100000000, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--db") {
            const std::string* v = value("an http:// or https:// address");
            if (!v) return std::nullopt;
            std::string why;
            // Parsed just to check the form and to get the reason in why; the text itself is what
            // is stored.
            if (!engine::db::DbUrl::Parse(*v, why)) {
                error = "--db: " + why + ", not '" + *v + "'";
                return std::nullopt;
            }
            o.dbUrl = *v;
        } else if (a == "--now") {
            const std::string* v = value("a local time \"YYYY-MM-DD HH:MM:SS\"");
            if (!v) return std::nullopt;
            // The parsed time is dropped here, and MakeGameConfig parses the stored text again
            // when it builds the configuration.
            if (!game::Clock::ParseLocal(*v)) {
                error = "--now needs a local time \"YYYY-MM-DD HH:MM:SS\", not '" + *v + "'";
                return std::nullopt;
            }
            o.now = *v;
        } else if (a == "--screen") {
            const std::string* v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            // Splits at the first small x: "540x960" gives 540 and 960, while "540x960x2" leaves
            // "960x2", which ParseInt refuses. The test for a missing x has to come first, because
            // npos + 1 wraps to 0 and the whole string would be read as the height.
            const size_t x = v->find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--screen needs WIDTHxHEIGHT between 64 and 8192, not '" + *v + "'";
                return std::nullopt;
            }
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            // Read as a signed number, so the largest seed is 9223372036854775807 although the
            // field is unsigned. A negative one is refused, as the cast would turn it into a huge
            // seed.
            if (!ParseInt(*v, n) || n < 0) {
                error = "--seed needs a non-negative number, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--ads") {
            const std::string* v = value("'offline' or 'online'");
            if (!v) return std::nullopt;
            // The default can be spelled out too, so a later "--ads online" undoes an earlier
            // "--ads offline".
            if (*v != "offline" && *v != "online") {
                error = "--ads takes 'offline' or 'online', not '" + *v + "'";
                return std::nullopt;
            }
            o.adsOffline = *v == "offline";
        } else if (a == "--signin") {
            const std::string* v = value("'refuse' or 'accept'");
            if (!v) return std::nullopt;
            // Without this test a misspelt word would quietly count as 'accept' in the comparison
            // below.
            if (*v != "refuse" && *v != "accept") {
                error = "--signin takes 'refuse' or 'accept', not '" + *v + "'";
                return std::nullopt;
            }
            o.signInRefused = *v == "refuse";
        } else if (a == "--endless") {
            o.endless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--replay") {
            const std::string* v = value("a replay file");
            if (!v) return std::nullopt;
            o.replayFile = *v;
        } else if (a == "--export-replay") {
            // Two calls take two arguments in a row, first the replay's name, then the file.
            // Whether the name fits a replay is left to ExportReplay.
            const std::string* which = value("which replay (level-N, endless or daily) and a file");
            if (!which) return std::nullopt;
            const std::string* file = value("a file to write");
            if (!file) return std::nullopt;
            o.exportWhich = *which;
            o.exportFile = *file;
        } else if (a == "--gizmos") {
            o.gizmos = true;
        } else if (a == "--solve") {
            // A next argument that starts with two dashes is left to the loop: "--solve --level 3"
            // keeps solveFile empty, "--solve a.json" takes the file.
            o.solve = true;
            // The file is optional here: a numbered level comes with --level instead.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.solveFile = args[++i];
        } else if (a == "--level") {
            solveDetail = true;
            const std::string* v = value("a level number");
            if (!v) return std::nullopt;
            // Starts at 1 because 0 in solveLevel means that no level was given.
            if (!ParseInt(*v, n) || n < 1 || n > 100000) {
                error = "--level needs a level number from 1, not '" + *v + "'";
                return std::nullopt;
            }
            o.solveLevel = static_cast<int>(n);
        } else if (a == "--stars") {
            // Needed besides the value: "--stars 0" leaves solveStars at its default, so the field
            // alone could not show that the option was used.
            solveDetail = true;
            const std::string* v = value("a number of stars");
            if (!v) return std::nullopt;
            if (!ParseInt(*v, n) || n < 0 || n > 2000) {
                error = "--stars needs a number of stars from 0, not '" + *v + "'";
                return std::nullopt;
            }
            o.solveStars = static_cast<int>(n);
        } else if (a == "--budget-ms") {
            solveDetail = true;
            const std::string* v = value("a number of milliseconds");
            if (!v) return std::nullopt;
            if (!ParseInt(*v, n) || n < 1 || n > 86400000) {
                error = "--budget-ms needs milliseconds from 1 to 86400000, not '" + *v + "'";
                return std::nullopt;
            }
            o.solveBudgetMs = static_cast<double>(n);
        } else if (a == "--timings") {
            o.timings = true;
        } else if (a == "--help" || a == "-h") {
            // Does not end the pass, so a bad argument elsewhere still gives an error.
            o.help = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Equal sides mean both or neither: "--solve" alone makes both true, "--solve a.json --level
    // 3" makes both false. Exactly one of the two makes them differ and passes.
    if (o.solve && o.solveFile.empty() == (o.solveLevel == 0)) {
        error = "--solve needs a level file or --level N (one of them)";
        return std::nullopt;
    }
    if (!o.solve && solveDetail) {
        error = "--level, --stars and --budget-ms go with --solve";
        return std::nullopt;
    }
    if (!o.replayFile.empty() && !o.headless) {
        error = "--replay plays headless: add --headless";
        return std::nullopt;
    }
    // Done last, so the environment is consulted only when no folder, or an empty one, was given.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return o;
}

}  // namespace app
