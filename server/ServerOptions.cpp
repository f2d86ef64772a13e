/*
 * Turns the command line into a ServerOptions, or into a message saying what is wrong with it.
 * ParseServerOptions builds a parser with MakeApp, whose options and subcommand callbacks write
 * straight into the result, then applies the rules that depend on which command was chosen.
 * CheckStore serves twice: as the validator of a given --store, and again after parsing for
 * commands that need a store to exist already. RedactStore masks passwords before a store name is
 * put in a message.
 */
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>

#include "server/CorsPolicy.h"
#include "server/StorePool.h"

namespace levelshare {

namespace {

// The whole text must be a number: "80x" stops early, "" and " 80" do not start one, and a value
// too large for int gives an error code. All of these fail, as does a number outside low to high,
// both of which are allowed themselves.
bool ParseNumber(const std::string& text, int low, int high) {
    int out = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

// Validators with an empty description, so the usage text shows only the descriptions written below.
CLI::Validator Check(std::function<std::string(const std::string&)> check) {
    // CLI11 reads an empty string from a validator as success and anything else as the error text.
    // Empty values are refused here first, so the checks passed in never see one.
    return CLI::Validator(
        [check = std::move(check)](std::string& value) { return value.empty() ? "needs a value" : check(value); }, "");
}

CLI::Validator NumberFrom(int low, int high) {
    return Check([low, high](const std::string& value) {
        if (ParseNumber(value, low, high)) return std::string();
        return "needs a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" + value + "'";
    });
}

// Accepts all text but the empty one, which Check has refused already.
const CLI::Validator kAnyText = Check([](const std::string&) { return std::string(); });

// The options of serving only; given to a subcommand, they would be silently ignored.
constexpr const char* kServeOnly[] = {"--port",
                                      "--bind",
                                      "--connections",
                                      "--per-address",
                                      "--cache-ms",
                                      "--web",
                                      "--allow-origin",
                                      "--port-file",
                                      "--writes-per-minute",
                                      "--daily-runs-per-minute",
                                      "--levels-per-owner",
                                      "--requests-per-minute",
                                      "--trust-forwarded-for"};

// The options of the store, which serving and every subcommand take.
void AddStoreOptions(CLI::App& app, ServerOptions& options) {
    // The file itself may still be missing at this point: which command runs is not known yet, and
    // some may start with a new store.
    app.add_option("--store", options.store,
                   "a SQLite file (default levelshare.sqlite) in a folder that exists, or\n"
                   "postgresql://user@host/db (or postgres://); other URLs are refused. Put a\n"
                   "password in PGPASSWORD or ~/.pgpass rather than in the URL")
        ->type_name("FILE|URL")
        ->check(Check([](const std::string& value) { return CheckStore(value).value_or(""); }));
    // CLI11 runs the check before this function, so ParseLevel has already succeeded on the value
    // when its result is dereferenced.
    app.add_option_function<std::string>(
           "--log-level", [&options](const std::string& value) { options.logLevel = *engine::log::ParseLevel(value); },
           "what to log on standard error: trace, debug, info (the default: also a line\n"
           "per request), warn, error or off")
        ->type_name("LEVEL")
        ->check(Check([](const std::string& value) {
            if (engine::log::ParseLevel(value)) return std::string();
            return "'" + value + "' is not one of " + std::string("trace, debug, info, warn, error, off");
        }));
}

// The parser, writing into options. Built anew for each parse (CLI11 apps keep the results of their last parse).
std::unique_ptr<CLI::App> MakeApp(ServerOptions& options) {
    // The options and callbacks added below hold references into options, so it must outlive the
    // returned parser.
    auto app = std::make_unique<CLI::App>(
        "Serves shared levels over the REST protocol of hosted JSON tree databases, from a SQLite file or PostgreSQL;\n"
        "with a subcommand, works on the store instead and stops.",
        "levelshare-server");
    app->get_formatter()->column_width(25);
    app->set_help_flag("-h,--help", "this text");
    // As before CLI11: an option given twice means its last value (--allow-origin keeps them all).
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app->add_option("--port", options.port, "port to serve on (default 8080; 0 picks a free one)")
        ->type_name("N")
        ->check(NumberFrom(0, 65535));
    AddStoreOptions(*app, options);
    app->add_option("--bind", options.bind,
                    "address to listen on (default 127.0.0.1, loopback only; 0.0.0.0 serves all)")
        ->type_name("ADDR")
        ->check(kAnyText);
    app->add_option("--connections", options.connections, "PostgreSQL connections of this process (default 4)")
        ->type_name("N")
        ->check(NumberFrom(1, 64));
    app->add_option("--per-address", options.perAddress,
                    "connections one client address may hold open (default 256); more are\n"
                    "answered 429 and closed")
        ->type_name("N")
        ->check(NumberFrom(1, 1000000));
    app->add_option("--cache-ms", options.cacheMs,
                    "how long the answer of a read is kept (default 1000; 0: not kept). Writes\n"
                    "through this process drop every kept answer at once; with several servers\n"
                    "on one database, this bounds how late a write through another is seen")
        ->type_name("MS")
        ->check(NumberFrom(0, 3600000));
    app->add_option("--web", options.web,
                    "also serve the browser build in DIR (e.g. build/web) on the same origin:\n"
                    "targets ending in .json are the API, any other path a file of DIR (/ is\n"
                    "index.html), sent br- or gzip-compressed when NAME.br or NAME.gz lies beside\n"
                    "it. DIR (at most 256 MB) is read at start-up: after rebuilding it, restart\n"
                    "the server or send it SIGHUP to read it again")
        ->type_name("DIR")
        ->check(kAnyText);
    // Each --allow-origin takes one value and adds it to the list. A list option would otherwise
    // go on taking arguments, and in "--allow-origin ORIGIN export levels.json" it could swallow
    // the subcommand and its file.
    app->add_option("--allow-origin", options.allowOrigins,
                    "let pages of ORIGIN (exactly scheme://host[:port], e.g.\n"
                    "https://play.example) call the API from a browser (CORS); repeatable.\n"
                    "Pages served by --web need none")
        ->type_name("ORIGIN")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(Check([](const std::string& value) { return CorsPolicy::Problem(value).value_or(""); }));
    app->add_option("--port-file", options.portFile,
                    "once listening, write the port taken (a number and a newline) to FILE")
        ->type_name("FILE")
        ->check(kAnyText);

    app->add_option("--writes-per-minute", options.limits.writesPerMinute,
                    "writes one device may make a minute, a minute's worth at once (default 60;\n"
                    "0: no limit); more are answered 429 with Retry-After")
        ->type_name("N")
        ->check(NumberFrom(0, 1000000));
    app->add_option("--daily-runs-per-minute", options.limits.dailyRunsPerMinute,
                    "daily climbs one device may send a minute, each played on the game before it\n"
                    "counts (default 6; 0: no limit); more are answered 429 with Retry-After")
        ->type_name("N")
        ->check(NumberFrom(0, 1000000));
    app->add_option("--requests-per-minute", options.limits.requestsPerMinute,
                    "requests one address may make a minute (default 600; 0: no limit)")
        ->type_name("N")
        ->check(NumberFrom(0, 1000000));
    app->add_option("--levels-per-owner", options.limits.levelsPerOwner,
                    "levels one device may share (default 200; 0: no limit)")
        ->type_name("N")
        ->check(NumberFrom(0, 1000000));
    app->add_flag("--trust-forwarded-for", options.limits.trustForwardedFor,
                  "count requests by the last address of X-Forwarded-For: only behind a\n"
                  "proxy that sets it (else every client could pick its own address)");

    // One subcommand at most; with none, no callback below changes the command.
    app->require_subcommand(0, 1);
    // A push key starts with '-', which CLI11 takes for an option: remove picks it from what CLI11 leaves, and
    // ParseServerOptions refuses anything else left.
    app->allow_extras();
    auto* exportCommand =
        app->add_subcommand("export", "write the shared levels (the custom-levels tree) to FILE as JSON, and stop");
    // The empty type name keeps CLI11's own type label out of the usage text.
    exportCommand->add_option("FILE", options.file, "where to write them")->type_name("")->required()->check(kAnyText);
    // Runs only if the subcommand was given, which is how ParseServerOptions learns what was
    // asked.
    exportCommand->callback([&options] { options.command = ServerCommand::Export; });
    auto* importCommand =
        app->add_subcommand("import",
                            "store the levels of FILE (a custom-levels tree, as export writes it), each\n"
                            "checked as an upload is, all or none, and stop");
    importCommand->add_option("FILE", options.file, "where to read them")->type_name("")->required()->check(kAnyText);
    importCommand->callback([&options] { options.command = ServerCommand::Import; });
    auto* removeCommand = app->add_subcommand("remove", "remove the shared level KEY, and stop");
    // Not marked as required, unlike FILE: CLI11 would report a key such as -NkEy as missing
    // before ParseServerOptions could pick it from the leftovers. The check for a missing key is
    // made there instead.
    removeCommand->add_option("KEY", options.key, "its key under custom-levels (push keys start with -)")
        ->type_name("");
    removeCommand->callback([&options] { options.command = ServerCommand::Remove; });
    for (auto* command : {exportCommand, importCommand, removeCommand}) {
        // Given before the subcommand or after it: "levelshare-server export levels.json --store x". The options
        // of serving are read too, to be refused below with a clearer message than CLI11's.
        command->fallthrough();
        command->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        // Adds a second --store and --log-level that write to the same fields as those of the main
        // parser, so they also show in the subcommand's own help.
        AddStoreOptions(*command, options);
        command->set_help_flag("-h,--help", "this text");
        command->get_formatter()->column_width(25);
    }
    return app;
}

}  // namespace

std::string ServerUsage() {
    // A throwaway target: the parser needs somewhere to write, though nothing is parsed here.
    ServerOptions options;
    return MakeApp(options)->help();
}

// Returns nothing and sets error when the arguments are refused. A request for help is a success:
// the text is put in help and the remaining checks are skipped, so help works even where a key or
// a store is missing.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    auto app = MakeApp(options);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // Validators and callbacks run in here, so options is filled, and command is set, once
        // this returns.
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        const CLI::App* named = nullptr;
        // The subcommands met while parsing: the last one gives its own help, and with none the
        // general text is used.
        for (const CLI::App* command : app->get_subcommands()) named = command;
        options.help = named ? named->help() : app->help();
        return options;
    } catch (const CLI::ParseError& failure) {
        error = failure.what();
        return std::nullopt;
    }
    // Passing true also gathers what the subcommands left over, which is where a key starting with
    // '-' ends up.
    std::vector<std::string> extra = app->remaining(true);
    std::erase(extra, "--");  // "remove -- -NkEy" as other programs take it
    // "remove -NkEy" leaves one argument, which becomes the key. Something like "--prot" is more
    // likely a mistyped option and stays an error, as does a second leftover or one beside a key
    // already read.
    if (options.command == ServerCommand::Remove && options.key.empty() && extra.size() == 1 &&
        extra[0].starts_with('-') && extra[0].size() > 1 && !extra[0].starts_with("--")) {
        options.key = extra[0];
        extra.clear();
    }
    // Extras were allowed in the parser, so refusing them is up to this check; the first one is
    // named.
    if (!extra.empty()) {
        error = "The following argument was not expected: " + extra[0];
        return std::nullopt;
    }
    if (options.command == ServerCommand::Remove && options.key.empty()) {
        error = "KEY is required";
        return std::nullopt;
    }
    if (options.command != ServerCommand::Serve) {
        for (const char* name : kServeOnly) {
            // Subcommands pass options they do not know up to the main parser, so its count finds
            // these whether they stood before or after the subcommand.
            if (app->count(name) > 0) {
                error = std::string(name) + " is for serving; " + app->get_subcommands().front()->get_name() +
                        " takes only --store and --log-level";
                return std::nullopt;
            }
        }
        // Reading or removing from a store that is not there would make an empty one and report success.
        if (options.command != ServerCommand::Import) {
            // Validators see only values that were given, so this is also the first check of the
            // default store. Import is left out because it may begin with a new file.
            if (auto problem = CheckStore(options.store, true)) {
                error = "--store: " + *problem;
                return std::nullopt;
            }
        }
    }
    return options;
}

// Gives the problem with a store name, or nothing if it will do. The tests go from URL to path: a
// PostgreSQL URL is accepted without connecting to it, even with mustExist, other URLs are
// refused, and the rest is taken as the path of a SQLite file.
std::optional<std::string> CheckStore(const std::string& store, bool mustExist) {
    if (store.empty()) return "needs a value";
    if (StorePool::IsPostgres(store)) return std::nullopt;
    const std::size_t scheme = store.find("://");
    const bool schemeLike = scheme != std::string::npos && scheme > 0 &&
                            std::all_of(store.begin(), store.begin() + static_cast<std::ptrdiff_t>(scheme), [](char c) {
                                // The cast matters for bytes above 127: isalnum is undefined for
                                // negative values other than EOF.
                                return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                            });
    if (schemeLike) {
        // A refused URL may carry a password too, so it is masked before it is quoted.
        return "'" + RedactStore(store) +
               "' is no store this server takes: give a SQLite file or a postgresql:// (or postgres://) URL";
    }
    namespace fs = std::filesystem;
    const fs::path path(store);
    // With an error code these calls do not throw; a path that cannot be examined counts as not
    // there.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "'" + store + "' is a folder, not a SQLite file";
    if (mustExist && !fs::exists(path, ec)) return "there is no SQLite file '" + store + "'";
    const fs::path folder = path.parent_path();
    // A bare name such as "levels.sqlite" has no parent path and lies in the current folder, so
    // there is nothing to check. For "data/levels.sqlite" the folder "data" must exist.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        return "the folder of '" + store + "' does not exist (it is not made for you)";
    }
    return std::nullopt;
}

std::string RedactStore(const std::string& store) {
    std::string shown = store;
    const std::size_t scheme = shown.find("://");
    if (scheme != std::string::npos) {
        // The user, password and host end at the first '/' or '?' after "://", or at the end of
        // the text. Searching back from there keeps an '@' further on, in the query for instance,
        // from being taken for the one before the host.
        const std::size_t authorityEnd = std::min(shown.find_first_of("/?", scheme + 3), shown.size());
        // The last '@' is the one that counts, so a password holding one is masked whole:
        // "ann:p@w@host" becomes "ann:***@host".
        const std::size_t at = shown.rfind('@', authorityEnd);
        if (at != std::string::npos && at > scheme) {
            const std::size_t colon = shown.find(':', scheme + 3);
            // In "ann@host:5432" the colon comes after the '@' and belongs to the port, so nothing
            // is replaced.
            if (colon != std::string::npos && colon < at) shown.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // Covers a password given as a parameter, in a URL's query or in a list of settings separated
    // by spaces. "password=" is 9 characters long and is kept; the value after it is replaced up
    // to the next '&', space or end, so "password=pw&x=1" becomes "password=***&x=1". The search
    // then resumes past this match, so repeated parameters are masked and the loop ends.
    for (std::size_t at = shown.find("password="); at != std::string::npos; at = shown.find("password=", at + 1)) {
        const std::size_t end = std::min(shown.find_first_of("& ", at), shown.size());
        shown.replace(at + 9, end - at - 9, "***");
    }
    return shown;
}

}  // namespace levelshare
