// The levelshare-server program itself: its command line, and a run as a separate process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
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

    auto web = ParseServerOptions({"--web", "build/web", "--allow-origin", "https://play.example", "--allow-origin",
                                   "http://localhost:5000", "--port-file", "/tmp/port"},
                                  error);
    ASSERT_TRUE(web) << error;
    EXPECT_EQ(web->web, "build/web");
    EXPECT_EQ(web->allowOrigins, (std::vector<std::string>{"https://play.example", "http://localhost:5000"}));
    EXPECT_EQ(web->portFile, "/tmp/port");

    const std::vector<std::vector<std::string>> bad = {{"--port"},
                                                       {"--port", "65536"},
                                                       {"--port", "-1"},
                                                       {"--port", "80x"},
                                                       {"--store", ""},
                                                       {"--connections", "0"},
                                                       {"--verbose"},
                                                       {"--web"},
                                                       {"--web", ""},
                                                       {"--allow-origin", "*"},
                                                       {"--allow-origin", "https://play.example/"},
                                                       {"--port-file"}};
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

// A levelshare-server process with its standard output and error in files.
class ServerProcess {
public:
    ServerProcess(const test::TempFolder& folder, const std::vector<std::string>& options)
        : out_((folder.Path() / "server.out").string()), err_((folder.Path() / "server.err").string()) {
        const std::string program = std::string(UPBOUNCE_BINARY_DIR) + "/levelshare-server";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {program};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ServerProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    [[nodiscard]] bool Started() const { return pid_ > 0; }
    [[nodiscard]] pid_t Pid() const { return pid_; }
    /// The exit status once the process ended within about ten seconds; nothing if it is still running.
    std::optional<int> Exit() {
        for (int i = 0; i < 1000 && !status_; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return status_;
    }
    [[nodiscard]] std::string Out() const { return Read(out_); }
    [[nodiscard]] std::string Err() const { return Read(err_); }

private:
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    std::string out_;
    std::string err_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

TEST(ServerProgram, ServesOnTheGivenStoreAndStopsOnSigterm) {
    test::TempFolder folder;
    const std::string store = (folder.Path() / "levels.sqlite").string();
    ServerProcess server(folder, {"--port", "0", "--store", store});
    ASSERT_TRUE(server.Started());

    // The first line names the address, with the port the system picked.
    int port = 0;
    const std::string announce = "serving http://127.0.0.1:";
    for (int i = 0; i < 3000 && port == 0; ++i) {
        const std::string text = server.Out();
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
    ASSERT_EQ(kill(server.Pid(), SIGTERM), 0);
    const auto status = server.Exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_TRUE(std::filesystem::exists(store));
}

TEST(ServerProgram, ServesTheGameBesideTheApiAndWritesThePortFile) {
    test::TempFolder folder;
    const auto web = folder.Path() / "web";
    std::filesystem::create_directories(web);
    std::ofstream(web / "index.html") << "<!doctype html>";
    const std::string portFile = (folder.Path() / "port").string();
    ServerProcess server(folder, {"--port", "0", "--store", (folder.Path() / "levels.sqlite").string(), "--web",
                                  web.string(), "--allow-origin", "http://localhost:5000", "--port-file", portFile});
    ASSERT_TRUE(server.Started());
    int port = 0;
    for (int i = 0; i < 3000 && port == 0; ++i) {
        std::ifstream in(portFile);
        if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0) << "no port file; the server said: " << server.Out() << server.Err();

    httplib::Client client("127.0.0.1", port);
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "<!doctype html>");
    const auto tree = client.Get("/.json", {{"Origin", "http://localhost:5000"}});
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->body, "null");
    EXPECT_EQ(tree->get_header_value("Access-Control-Allow-Origin"), "http://localhost:5000");
    ASSERT_EQ(kill(server.Pid(), SIGTERM), 0);
    const auto status = server.Exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

TEST(ServerProgram, RefusesToStartOnABadGameFolderOrOrigin) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "empty");
    std::ofstream(folder.Path() / "file") << "x";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {{"--web", (folder.Path() / "missing").string()}, 1, "does not exist"},
        {{"--web", (folder.Path() / "empty").string()}, 1, "has no index.html"},
        {{"--web", (folder.Path() / "file").string()}, 1, "is not a folder"},
        {{"--allow-origin", "https://play.example/"}, 2, "no path"},
        {{"--allow-origin", "*"}, 2, "scheme://host"},
        {{"--allow-origin", "https://play.example:443"}, 2, "default port"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--port", "0", "--store", (folder.Path() / "levels.sqlite").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ServerProcess server(folder, args);
        ASSERT_TRUE(server.Started());
        const auto status = server.Exit();
        ASSERT_TRUE(status) << c.args[1] << " started serving";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.exitCode) << c.args[1] << ": status " << *status;
        EXPECT_NE(server.Err().find(c.says), std::string::npos) << c.args[1] << ": " << server.Err();
        EXPECT_EQ(server.Out().find("serving"), std::string::npos) << c.args[1];
    }
}

}  // namespace
