// The levelshare-server program itself: its command line, and a run as a separate process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/db/RestDatabase.h"
#include "tests/engine/db/AwaitTask.h"
#include "tests/tools/levelshare/TestServers.h"
#include "tools/levelshare-server/ServerOptions.h"

extern char** environ;

namespace {

using levelshare::ParseServerOptions;

TEST(ServerOptions, ReadsTheCommandLineAndRefusesBadValues) {
    std::string error;
    auto defaults = ParseServerOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->bind, "127.0.0.1");
    EXPECT_EQ(defaults->port, 8080);
    EXPECT_EQ(defaults->store, "levelshare.sqlite");

    auto given = ParseServerOptions(
        {"--port", "0", "--store", "postgresql://u@db/levels", "--bind", "0.0.0.0", "--connections", "8"}, error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->port, 0);
    EXPECT_EQ(given->store, "postgresql://u@db/levels");
    EXPECT_EQ(given->bind, "0.0.0.0");
    EXPECT_EQ(given->connections, 8);

    const std::vector<std::vector<std::string>> bad = {{"--port"},        {"--port", "65536"}, {"--port", "-1"},
                                                       {"--port", "80x"}, {"--store", ""},     {"--connections", "0"},
                                                       {"--verbose"}};
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseServerOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServerOptions, LogLinesNeverShowAPassword) {
    EXPECT_EQ(levelshare::RedactStore("postgresql://levels:s3cret@db.local:5432/levels"),
              "postgresql://levels:***@db.local:5432/levels");
    EXPECT_EQ(levelshare::RedactStore("postgresql://db/levels?user=u&password=s3cret&sslmode=require"),
              "postgresql://db/levels?user=u&password=***&sslmode=require");
    EXPECT_EQ(levelshare::RedactStore("postgresql://u@db/levels"), "postgresql://u@db/levels");
    EXPECT_EQ(levelshare::RedactStore("/var/lib/levels.sqlite"), "/var/lib/levels.sqlite");
}

TEST(ServerProgram, ServesOnTheGivenStoreAndStopsOnSigterm) {
    test::TempFolder folder;
    const std::string program = std::string(UPBOUNCE_BINARY_DIR) + "/levelshare-server";
    const std::string store = (folder.Path() / "levels.sqlite").string();
    const std::string log = (folder.Path() / "server.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {program, "--port", "0", "--store", store};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The first line names the address, with the port the system picked.
    int port = 0;
    const std::string announce = "serving http://127.0.0.1:";
    for (int i = 0; i < 3000 && port == 0; ++i) {
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = text.find(announce);
        if (at != std::string::npos && text.find(" from ", at) != std::string::npos) {
            port = std::atoi(text.c_str() + at + announce.size());
        }
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0) << "the server printed no address";

    {
        engine::db::RestDatabase db("http://127.0.0.1:" + std::to_string(port));
        const auto level = db.GetReference("custom-levels").Push();
        test::AwaitResult(level.SetRawJsonValue(test::LevelJson("From a process", 5, 4)));
        EXPECT_EQ(test::AwaitResult(level.GetValue()).GetRawJsonValue(), test::LevelJson("From a process", 5, 4));
    }
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(std::filesystem::exists(store));
}

}  // namespace
