/*
 * Turns the command line into an Options value, or into one message saying why it was refused.
 * ParseOptions registers the options on Parser, which notes what each takes beside CLI11's own
 * record; those notes find missing values before CLI11 parses and reword its errors afterwards.
 * Callbacks check and store single values during the parse, and rules that span several options
 * wait until it has finished. A refusal thrown in a callback comes out as the error text, with no
 * Options returned.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cstdlib>
#include <map>

#include "db/DbUrl.h"
#include "engine/log/Log.h"
#include "game/data/Clock.h"

namespace app {

namespace {

// The whole text must be one number that fits: "12x", "", " 5" and "+5" all fail, because
// from_chars skips no spaces, takes no plus sign, and ptr has to reach the end.
bool ParseInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// A refused value: CLI11 reports the message as it is.
[[noreturn]] void Refuse(const std::string& message) {
    // ValidationError derives from CLI::ParseError, so the last catch in ParseOptions copies this
    // message into error.
    throw CLI::ValidationError(message);
}

/// A whole number in [lo, hi], or the refusal `message` + " not '<text>'".
int RangedInt(const std::string& text, long long lo, long long hi, const std::string& message) {
    // The range is tested on the long long, before narrowing. The callers' bounds all fit an int,
    // so the cast loses nothing.
    long long n = 0;
    if (!ParseInt(text, n) || n < lo || n > hi) Refuse(message + ", not '" + text + "'");
    return static_cast<int>(n);
}

/// What one option takes: how many values (-1: one or none) and what they are, for the "needs" message.
struct Takes {
    int values = 0;
    std::string what;
};

/// An argument that is an option rather than a value ("-1" and "-" are values).
bool LooksLikeOption(const std::string& a) {
    // rfind from position 0 is a starts-with test. A file whose name really begins with two dashes
    // has to be given with a path, as in ./--name.
    return a.rfind("--", 0) == 0 || a == "-h";
}

/// The command line's options on CLI11, with what each takes.
class Parser {
public:
    Parser() {
        app_.set_help_flag();  // -h and --help are an ordinary switch: main prints the usage
        app_.allow_extras();   // reported by name below, one at a time
        // Must be set before any option is added, since each option copies these defaults when it
        // is created. A repeated option then keeps its last value: --seed 1 --seed 2 gives 2.
        app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }

    CLI::App& App() { return app_; }
    [[nodiscard]] const Takes* Find(const std::string& name) const {
        const auto it = takes_.find(name);
        return it == takes_.end() ? nullptr : &it->second;
    }

    void Flag(const std::string& names, bool& target) {
        // A switch cannot be turned off by value: --headless=false is refused, and ParseOptions
        // reports that it takes no value.
        app_.add_flag(names, target)->disable_flag_override();
        Note(names, {0, ""});
    }
    /// An option of one value, checked and stored by `take` (which refuses through Refuse).
    void Value(const std::string& name, const std::string& what, std::function<void(const std::string&)> take) {
        // take runs during App().parse, so whatever it captures by reference must still be alive
        // then.
        app_.add_option_function<std::string>(name, std::move(take));
        Note(name, {1, what});
    }
    /// An option of two values.
    void Pair(const std::string& name, const std::string& what,
              std::function<void(const std::string&, const std::string&)> take) {
        // CLI11 can call back with fewer values than expected (a value it took for a cluster of flags, say).
        const std::string refusal = name + " needs " + what;
        app_.add_option_function<std::vector<std::string>>(name,
                                                           [take, refusal](const std::vector<std::string>& v) {
                                                               if (v.size() != 2) Refuse(refusal);
                                                               take(v[0], v[1]);
                                                           })
            ->expected(2)
            ->allow_extra_args(false);  // a third argument is no value of this option
        Note(name, {2, what});
    }
    /// An option whose one value may be left out.
    CLI::Option* Optional(const std::string& name, std::string& target, const std::string& what) {
        // The -1 makes MissingValue pass over this option, so leaving its value out is no error at
        // this stage. The returned Option lets the caller ask whether it was given at all, which
        // an empty target cannot tell.
        Note(name, {-1, what});
        return app_.add_option(name, target)->expected(0, 1);
    }

    /// CLI11 takes an option's values whatever they look like (--data-dir --frames 3 would be a folder named
    /// "--frames"): refuses such a command line first, naming the option that wants a value.
    [[nodiscard]] std::optional<std::string> MissingValue(const std::vector<std::string>& args) const {
        // For --export-level 3 --seed 1, the 3 passes but --seed stands where the file should be,
        // so the answer names --export-level and what it needs. A form such as --frames=3 matches
        // no noted name and is left to CLI11.
        for (size_t i = 0; i < args.size(); ++i) {
            const Takes* takes = Find(args[i]);
            if (takes == nullptr || takes->values <= 0) continue;
            for (int k = 1; k <= takes->values; ++k) {
                if (i + k >= args.size() || LooksLikeOption(args[i + k])) return args[i] + " needs " + takes->what;
            }
            // Steps over the values just checked, and the loop's own increment then moves on: in
            // --frames 3 --bot, i goes from 0 to 1 and then to 2.
            i += static_cast<size_t>(takes->values);
        }
        return std::nullopt;
    }

private:
    // Splitting "-h,--help" gives both spellings an entry, so Find knows either one. Names are
    // kept with their dashes.
    void Note(const std::string& names, const Takes& takes) {
        for (const std::string& name : CLI::detail::split(names, ',')) takes_[name] = takes;
    }

    CLI::App app_{"upbounce"};
    std::map<std::string, Takes> takes_;
};

/// The option an error of CLI11's is about: its message starts with the option's name.
std::string OptionNamed(const std::string& message) {
    // A message starting "--frames: " gives "--frames". With no colon or space in it, the whole
    // message comes back, which Find then does not know.
    return message.substr(0, message.find_first_of(": "));
}

}  // namespace

// This text is written by hand, not generated from the registered options, so a change to an
// option in ParseOptions needs the same change here.
std::string UsageText() {
    return "usage: upbounce [options]\n"
           "  (no options)             play in a window\n"
           "  --headless --frames N    run N frames without a window (without --headless: close the window after N)\n"
           "  --screenshot FILE.png    write what the screen shows at the end\n"
           "  --driver                 JSON-lines automation on stdin/stdout (headless)\n"
           "  --data-dir DIR           where the player's data lives (default $XDG_DATA_HOME/upbounce or\n"
           "                           ~/.local/share/upbounce; a --bot run without it gets a temporary folder)\n"
           "  --db URL                 share levels through the level-share server at URL (http://host:port)\n"
           "  --now \"YYYY-MM-DD HH:MM:SS\"  start the game's clock at this local time\n"
           "  --screen WxH             screen size in pixels (headless default 540x960)\n"
           "  --seed N                 seed the random generator\n"
           "  --ads offline            every advertisement load fails\n"
           "  --signin refuse          the game-services sign-in is refused\n"
           "  --endless --bot          let the built-in bot play an endless run (with --headless --frames N)\n"
           "  --gizmos                 draw debug outlines\n"
           "  --timings                report on stderr how long each start-up step took\n"
           "  --log-level LEVEL        what goes to stderr: trace, debug, info, warn, error or off (default warn)\n"
           "  --solve FILE|--level N   search a custom level (its record's JSON) or numbered level N for a\n"
           "                           winning run; prints one JSON line (with --stars N: take N stars at least,\n"
           "                           --budget-ms N: give up after N ms, 60000 by default)\n"
           "  --export-level N FILE    write your own level N (1: the first of your list in --data-dir) to FILE\n"
           "                           as the record --solve reads; prints one JSON line\n"
           "  --headless --replay FILE play a replay file and print its outcome as one JSON line\n"
           "  --export-replay WHICH FILE  write the stored replay WHICH (level-N, endless, daily) to FILE\n"
           "  -h, --help               this text\n";
}

// A variable that is set but empty counts as unset. With neither one usable, the folder is
// relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/upbounce";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/upbounce";
    return "upbounce-data";
}

// args comes without the program's name, which would be refused as an unexpected argument. error
// is written on failure alone. Any error wins over --help: --help together with an unknown option
// is still refused.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    Parser p;
    CLI::App& app = p.App();
    p.Flag("--headless", o.headless);
    p.Flag("--driver", o.driver);
    p.Value("--frames", "a number of frames", [&](const std::string& v) {
        // RunHeadless falls back to 600 frames for a negative count, so 0 stays a real request for
        // no frames.
        o.frames = RangedInt(v, 0, 100000000, "--frames needs a number from 0 to 100000000");
    });
    p.Value("--screenshot", "a file name", [&](const std::string& v) { o.screenshot = v; });
    p.Value("--data-dir", "a folder", [&](const std::string& v) { o.dataDir = v; });
    p.Value("--db", "an http:// or https:// address", [&](const std::string& v) {
        std::string why;
        if (!engine::db::DbUrl::Parse(v, why)) Refuse("--db: " + why + ", not '" + v + "'");
        o.dbUrl = v;
    });
    p.Value("--now", "a local time \"YYYY-MM-DD HH:MM:SS\"", [&](const std::string& v) {
        // Parsed here to refuse a bad time early; the text itself is kept, and MakeGameConfig
        // parses it again.
        if (!game::Clock::ParseLocal(v)) Refuse("--now needs a local time \"YYYY-MM-DD HH:MM:SS\", not '" + v + "'");
        o.now = v;
    });
    p.Value("--screen", "WIDTHxHEIGHT", [&](const std::string& v) {
        const size_t x = v.find('x');
        const std::string bad = "--screen needs WIDTHxHEIGHT between 64 and 8192";
        if (x == std::string::npos) Refuse(bad + ", not '" + v + "'");
        // The split is at the first x: 540x960 gives 540 and 960, while 540x960x2 leaves "960x2",
        // which is no number. A refusal here quotes the half that failed, not the whole value.
        o.screenWidth = RangedInt(v.substr(0, x), 64, 8192, bad);
        o.screenHeight = RangedInt(v.substr(x + 1), 64, 8192, bad);
    });
    p.Value("--seed", "a number", [&](const std::string& v) {
        long long n = 0;
        // Read as a signed number, so the largest seed accepted is 2^63 - 1.
        if (!ParseInt(v, n) || n < 0) Refuse("--seed needs a non-negative number, not '" + v + "'");
        o.seed = static_cast<uint64_t>(n);
    });
    p.Value("--ads", "'offline' or 'online'", [&](const std::string& v) {
        if (v != "offline" && v != "online") Refuse("--ads takes 'offline' or 'online', not '" + v + "'");
        o.adsOffline = v == "offline";
    });
    p.Value("--signin", "'refuse' or 'accept'", [&](const std::string& v) {
        if (v != "refuse" && v != "accept") Refuse("--signin takes 'refuse' or 'accept', not '" + v + "'");
        o.signInRefused = v == "refuse";
    });
    p.Flag("--endless", o.endless);
    p.Flag("--bot", o.bot);
    p.Flag("--gizmos", o.gizmos);
    p.Flag("--timings", o.timings);
    p.Flag("-h,--help", o.help);
    p.Value("--log-level", "trace, debug, info, warn, error or off", [&](const std::string& v) {
        o.logLevel = engine::log::ParseLevel(v);
        if (!o.logLevel) Refuse("--log-level takes trace, debug, info, warn, error or off, not '" + v + "'");
    });
    p.Value("--replay", "a replay file", [&](const std::string& v) { o.replayFile = v; });
    p.Pair("--export-replay", "which replay (level-N, endless or daily) and a file to write",
           [&](const std::string& which, const std::string& file) {
               o.exportWhich = which;
               o.exportFile = file;
           });
    p.Pair("--export-level", "the number of one of your levels and a file to write",
           [&](const std::string& n, const std::string& file) {
               o.exportLevel = RangedInt(n, 1, 100000, "--export-level needs a level number from 1");
               o.exportLevelFile = file;
           });
    // The file is optional: a numbered level comes with --level instead.
    CLI::Option* solve = p.Optional("--solve", o.solveFile, "a level file or --level N");
    p.Value("--level", "a level number", [&](const std::string& v) {
        // Numbers start at 1 because the --solve check below reads a solveLevel of 0 as no level
        // given.
        o.solveLevel = RangedInt(v, 1, 100000, "--level needs a level number from 1");
    });
    p.Value("--stars", "a number of stars", [&](const std::string& v) {
        o.solveStars = RangedInt(v, 0, 2000, "--stars needs a number of stars from 0");
    });
    p.Value("--budget-ms", "a number of milliseconds", [&](const std::string& v) {
        o.solveBudgetMs = RangedInt(v, 1, 86400000, "--budget-ms needs milliseconds from 1 to 86400000");
    });

    // Has to come before the parse, where CLI11 would already have taken the next option as the
    // value.
    if (auto missing = p.MissingValue(args)) {
        error = std::move(*missing);
        return std::nullopt;
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        std::string name = OptionNamed(e.what());
        const Takes* takes = p.Find(name);
        // A message that starts with "headless" is not found as it is, but is found as
        // "--headless"; name takes the dashes too, so the error shows the option as it is typed.
        if (takes == nullptr && (takes = p.Find("--" + name))) name = "--" + name;  // some messages drop the dashes
        if (takes == nullptr) {
            // If the option cannot be told from the message, CLI11's own text is better than a
            // wrong name.
            error = e.what();
        } else if (takes->values == 0) {
            error = name + " takes no value";
        } else {
            // Same wording as MissingValue, so a missing value reads alike whichever check finds
            // it.
            error = name + " needs " + takes->what;
        }
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        const std::string& a = extra.front();
        // One leftover is reported at a time, the first. "-x" is called an unknown option, but a
        // lone "-" is an unexpected argument, hence the size test.
        error = a.size() > 1 && a[0] == '-' ? "unknown option '" + a + "'" : "unexpected argument '" + a + "'";
        return std::nullopt;
    }
    // The count tells --solve without a file from no --solve at all; solveFile is empty in both
    // cases.
    o.solve = solve->count() > 0;
    // Counts are used, not values, so that --stars 0 without --solve is noticed too.
    const bool solveDetail = app.count("--level") + app.count("--stars") + app.count("--budget-ms") > 0;
    // The two sides are equal when both a file and a level are given (false, false) or neither is
    // (true, true). Exactly one of them makes the sides differ and passes.
    if (o.solve && o.solveFile.empty() == (o.solveLevel == 0)) {
        error = "--solve needs a level file or --level N (one of them)";
        return std::nullopt;
    }
    if (!o.solve && solveDetail) {
        error = "--level, --stars and --budget-ms go with --solve";
        return std::nullopt;
    }
    // Set before the replay check, so --driver with --replay passes it without --headless.
    if (o.driver) o.headless = true;
    if (!o.replayFile.empty() && !o.headless) {
        error = "--replay plays headless: add --headless";
        return std::nullopt;
    }
    if (app.count("--data-dir") == 0) {
        // A bot's runs are no player's: they get a folder of their own unless one is named.
        if (o.bot) {
            // No folder is chosen here: dataDir keeps its initial value and the flag tells the
            // caller that a temporary one is wanted. A folder named with --data-dir is used even
            // for a bot.
            o.tempDataDir = true;
        } else {
            o.dataDir = DefaultDataDir();
        }
    }
    return o;
}

}  // namespace app
