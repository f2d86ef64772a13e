// The levelshare-server command line: every option, the subcommands, and the checks of --store.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/ServerOptions.h"
#include "tests/server/TestServers.h"

namespace {

using levelshare::ParseServerOptions;
using levelshare::ServerCommand;
using levelshare::ServerOptions;

// Every field, so a table's expectation is one line and a mismatch shows where.
std::string Fields(const ServerOptions& o) {
    std::ostringstream text;
    text << "command=" << static_cast<int>(o.command) << " bind=" << o.bind << " port=" << o.port
         << " store=" << o.store << " connections=" << o.connections << " web=" << o.web << " origins=";
    for (const auto& origin : o.allowOrigins) text << origin << ",";
    text << " portFile=" << o.portFile << " log=" << static_cast<int>(o.logLevel) << " file=" << o.file
         << " key=" << o.key << " help=" << !o.help.empty() << " writes=" << o.limits.writesPerMinute
         << " requests=" << o.limits.requestsPerMinute << " levels=" << o.limits.levelsPerOwner
         << " daily=" << o.limits.dailyRunsPerMinute << " forwarded=" << o.limits.trustForwardedFor;
    return text.str();
}

template <class Change>
ServerOptions With(Change change) {
    ServerOptions options;
    change(options);
    return options;
}

TEST(ServerOptions, ReadsGoodCommandLines) {
    test::TempFolder folder;
    const std::string store = (folder.Path() / "levels.sqlite").string();
    std::ofstream(store) << "";
    struct Case {
        std::vector<std::string> args;
        ServerOptions expected;
    };
    const Case cases[] = {
        {{}, ServerOptions()},
        {{"--port", "0", "--store", "postgresql://u@db/levels", "--bind", "0.0.0.0", "--connections", "8"},
         With([](ServerOptions& o) {
             o.port = 0;
             o.store = "postgresql://u@db/levels";
             o.bind = "0.0.0.0";
             o.connections = 8;
         })},
        {{"--store", "postgres://db/levels?sslmode=require"},
         With([](ServerOptions& o) { o.store = "postgres://db/levels?sslmode=require"; })},
        {{"--web", "build/web", "--allow-origin", "https://play.example", "--allow-origin", "http://localhost:5000",
          "--port-file", "/tmp/port"},
         With([](ServerOptions& o) {
             o.web = "build/web";
             o.allowOrigins = {"https://play.example", "http://localhost:5000"};
             o.portFile = "/tmp/port";
         })},
        {{"--writes-per-minute", "5", "--requests-per-minute", "0", "--levels-per-owner", "1000",
          "--daily-runs-per-minute", "2", "--trust-forwarded-for"},
         With([](ServerOptions& o) {
             o.limits.writesPerMinute = 5;
             o.limits.dailyRunsPerMinute = 2;
             o.limits.requestsPerMinute = 0;
             o.limits.levelsPerOwner = 1000;
             o.limits.trustForwardedFor = true;
         })},
        // As before: an option given twice keeps its last value.
        {{"--port", "1", "--port", "65535"}, With([](ServerOptions& o) { o.port = 65535; })},
        {{"--log-level", "trace"}, With([](ServerOptions& o) { o.logLevel = engine::log::Level::Trace; })},
        {{"--log-level", "off"}, With([](ServerOptions& o) { o.logLevel = engine::log::Level::Off; })},
        {{"--store", store, "export", "out.json"}, With([&](ServerOptions& o) {
             o.command = ServerCommand::Export;
             o.store = store;
             o.file = "out.json";
         })},
        {{"export", "out.json", "--store", store, "--log-level", "warn"}, With([&](ServerOptions& o) {
             o.command = ServerCommand::Export;
             o.store = store;
             o.file = "out.json";
             o.logLevel = engine::log::Level::Warn;
         })},
        // import may fill a new store; its folder must exist all the same.
        {{"import", "in.json", "--store", (folder.Path() / "new.sqlite").string()}, With([&](ServerOptions& o) {
             o.command = ServerCommand::Import;
             o.store = (folder.Path() / "new.sqlite").string();
             o.file = "in.json";
         })},
        {{"remove", "-NkEy_1", "--store", store}, With([&](ServerOptions& o) {
             o.command = ServerCommand::Remove;
             o.store = store;
             o.key = "-NkEy_1";
         })},
        {{"remove", "--store", store, "--", "-NkEy_2"}, With([&](ServerOptions& o) {
             o.command = ServerCommand::Remove;
             o.store = store;
             o.key = "-NkEy_2";
         })},
        {{"remove", "plainKey", "--store", store}, With([&](ServerOptions& o) {
             o.command = ServerCommand::Remove;
             o.store = store;
             o.key = "plainKey";
         })},
        {{"--help"}, With([](ServerOptions& o) { o.help = "x"; })},
        {{"remove", "-h"}, With([](ServerOptions& o) { o.help = "x"; })},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = ParseServerOptions(c.args, error);
        ASSERT_TRUE(options) << testing::PrintToString(c.args) << ": " << error;
        EXPECT_EQ(Fields(*options), Fields(c.expected)) << testing::PrintToString(c.args);
    }
}

TEST(ServerOptions, RefusesBadCommandLinesInOneLine) {
    test::TempFolder folder;
    const std::string file = (folder.Path() / "file").string();
    std::ofstream(file) << "x";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--port"}, "--port: 1 required N missing"},
        {{"--port", "65536"}, "--port: needs a number from 0 to 65535, not '65536'"},
        {{"--port", "-1"}, "--port: needs a number from 0 to 65535, not '-1'"},
        {{"--port", "80x"}, "--port: needs a number from 0 to 65535, not '80x'"},
        {{"--store", ""}, "--store: needs a value"},
        {{"--connections", "0"}, "--connections: needs a number from 1 to 64, not '0'"},
        {{"--verbose"}, "The following argument was not expected: --verbose"},
        {{"serve"}, "The following argument was not expected: serve"},
        {{"--web"}, "--web: 1 required DIR missing"},
        {{"--web", ""}, "--web: needs a value"},
        {{"--allow-origin", "*"}, "--allow-origin: an origin is scheme://host[:port]"},
        {{"--allow-origin", "https://play.example/"}, "--allow-origin: "},
        {{"--allow-origin", "https://a.example", "https://b.example"}, "not expected: https://b.example"},
        {{"--port-file"}, "--port-file: 1 required FILE missing"},
        {{"--log-level", "loud"}, "--log-level: 'loud' is not one of trace, debug, info, warn, error, off"},
        {{"--log-level", "INFO"}, "'INFO' is not one of"},
        {{"export"}, "FILE is required"},
        {{"remove"}, "KEY is required"},
        {{"remove", "a", "b"}, "not expected: b"},
        {{"remove", "-a", "-b"}, "not expected: -a"},
        {{"remove", "--bogus"}, "not expected: --bogus"},
        {{"export", "a.json", "b.json"}, "not expected: b.json"},
        {{"export", "a.json", "remove", "k"}, "not expected"},
        {{"--port", "9000", "export", "a.json", "--store", file}, "--port is for serving; export takes only"},
        {{"import", "a.json", "--web", "build/web"}, "--web is for serving; import takes only"},
        {{"--writes-per-minute", "-1"}, "--writes-per-minute: needs a number from 0 to 1000000, not '-1'"},
        {{"--levels-per-owner", "many"}, "--levels-per-owner: needs a number from 0"},
        {{"export", "a.json", "--store", file, "--trust-forwarded-for"}, "--trust-forwarded-for is for serving"},
        // The store: the schemes it takes, a folder that must exist, a file that must exist to be read.
        {{"--store", "mysql://user:s3cret@db/levels"},
         "--store: 'mysql://user:***@db/levels' is no store this server takes: give a SQLite file or a "
         "postgresql:// (or postgres://) URL"},
        {{"--store", "sqlite://levels.db"}, "is no store this server takes"},
        {{"--store", "http://127.0.0.1:8080"}, "is no store this server takes"},
        {{"--store", (folder.Path() / "missing" / "levels.sqlite").string()}, "does not exist"},
        {{"--store", folder.Path().string()}, "is a folder, not a SQLite file"},
        {{"--store", file + "/levels.sqlite"}, "does not exist"},
        {{"export", "a.json", "--store", (folder.Path() / "none.sqlite").string()}, "there is no SQLite file"},
        {{"remove", "k", "--store", (folder.Path() / "none.sqlite").string()}, "there is no SQLite file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseServerOptions(c.args, error)) << testing::PrintToString(c.args);
        EXPECT_NE(error.find(c.error), std::string::npos) << testing::PrintToString(c.args) << " said: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    }
}

TEST(ServerOptions, TheUsageNamesEveryOptionAndSubcommand) {
    const std::string usage = levelshare::ServerUsage();
    for (const char* shown :
         {"--port N", "--store FILE|URL", "--bind ADDR", "--connections N", "--web DIR", "--allow-origin ORIGIN",
          "--port-file FILE", "--log-level LEVEL", "--help", "export", "import", "remove"}) {
        EXPECT_NE(usage.find(shown), std::string::npos) << shown;
    }
    std::string error;
    const auto help = ParseServerOptions({"import", "--help"}, error);
    ASSERT_TRUE(help);
    EXPECT_NE(help->help.find("Usage: import [OPTIONS] FILE"), std::string::npos) << help->help;
    EXPECT_NE(help->help.find("--store FILE|URL"), std::string::npos) << help->help;
}

TEST(ServerOptions, LogLinesNeverShowAPassword) {
    EXPECT_EQ(levelshare::RedactStore("postgresql://levels:s3cret@db.local:5432/levels"),
              "postgresql://levels:***@db.local:5432/levels");
    EXPECT_EQ(levelshare::RedactStore("postgresql://db/levels?user=u&password=s3cret&sslmode=require"),
              "postgresql://db/levels?user=u&password=***&sslmode=require");
    EXPECT_EQ(levelshare::RedactStore("postgresql://u@db/levels"), "postgresql://u@db/levels");
    EXPECT_EQ(levelshare::RedactStore("/var/lib/levels.sqlite"), "/var/lib/levels.sqlite");
}

}  // namespace
