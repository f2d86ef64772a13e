// The levelshare-server program itself: its command line, and a run as a separate process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "db/RestDatabase.h"
#include "tests/db/AwaitTask.h"
#include "tests/server/TestServers.h"

// Runs the levelshare-server binary as a child process and judges it by its exit status, its two
// output streams, its port file and its HTTP answers. ServerProcess spawns the program, and each
// test gives it a temporary folder that holds the store and the captured output. A serving test
// asks for port 0 and must read the real port back, from the announcement or the port file, before
// it can send a request. It then sends SIGTERM and waits in Exit before it judges the status or
// the log. Tests of refused options and of subcommands only wait in Exit, since those runs end by
// themselves.
extern char** environ;

namespace {

// A levelshare-server process with its standard output and error in files.
class ServerProcess {
public:
    // The output files have fixed names in the folder and are emptied at each spawn. A second
    // process in the same folder therefore wipes what the first one printed, so a test has to read
    // the first one's output before it starts the next.
    ServerProcess(const test::TempFolder& folder, const std::vector<std::string>& options)
        : out_((folder.Path() / "server.out").string()), err_((folder.Path() / "server.err").string()) {
        const std::string program = std::string(UPBOUNCE_BINARY_DIR) + "/levelshare-server";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 1 and 2 are opened in the child only, so the test program's own output stays
        // where it was.
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {program};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        // argv holds bare pointers into the strings of args, so args must not grow or change from
        // here until the spawn. The list starts with the program's path and ends with a null
        // pointer, as posix_spawn requires.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number instead of setting errno, and pid_ has no defined
        // value after a failure. Setting it to -1 is what makes Started false and keeps the
        // destructor from signalling.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A test that returns early from a failed assertion still leaves no server behind. Once
    // status_ is set the child has been reaped and its number may belong to another process, so no
    // signal is sent then. The waitpid after SIGKILL keeps the child from staying a zombie.
    ~ServerProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Two copies would both kill and wait for the same process.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    [[nodiscard]] bool Started() const { return pid_ > 0; }
    [[nodiscard]] pid_t Pid() const { return pid_; }
    /// The exit status once the process ended within about ten seconds; nothing if it is still running.
    std::optional<int> Exit() {
        // 1000 rounds of 10 ms make the ten seconds. The status is kept because a child can be
        // reaped only once: a later call skips the loop and returns the same value. It is the raw
        // wait status, to be read with WIFEXITED and WEXITSTATUS; on Linux, exit code 2 arrives as
        // 512.
        for (int i = 0; i < 1000 && !status_; ++i) {
            int status = 0;
            // With WNOHANG, waitpid returns 0 while the child still runs, which leads to the
            // sleep.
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
    // Returns what the file holds at this moment, which can end in the middle of a line while the
    // child is still writing. A file that cannot be opened reads as empty text.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    std::string out_;
    std::string err_;
    pid_t pid_ = -1;
    // Empty until Exit has reaped the child; the destructor relies on that.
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
    // Polls for about 30 seconds (3000 rounds of 10 ms) and stops as soon as a port is known.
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
        // The database client lives in this block only, so it is gone before the server is
        // stopped.
        engine::db::RestOptions options;
        options.deviceSecret = test::DeviceSecret(1);
        engine::db::RestDatabase db("http://127.0.0.1:" + std::to_string(port), options);
        const auto level = db.GetReference("custom-levels").Push();
        test::AwaitResult(level.SetRawJsonValue(test::LevelJson("From a process", 5, 4)));
        EXPECT_EQ(test::AwaitResult(level.Child("name").GetValue()).Value(), "From a process");
        // A new store starts with the game's five sample levels, so the online list is never empty.
        const auto list =
            test::AwaitResult(db.GetReference("custom-levels").OrderByChild("magicNumber").LimitToFirst(25).GetValue());
        // Five samples and the level pushed above; the limit of 25 leaves room for all six.
        EXPECT_EQ(list.ChildrenCount(), 6u);
        EXPECT_EQ(test::AwaitResult(db.GetReference("custom-levels/sample-sunny-steps/name").GetValue()).Value(),
                  "Sunny Steps");
    }
    // This has to be read before the second process starts, because that one empties the same
    // output file.
    EXPECT_NE(server.Out().find("added 5 sample levels"), std::string::npos) << server.Out();
    {
        // The port is this server's alone.
        ServerProcess second(folder, {"--port", std::to_string(port), "--store", store + "2"});
        const auto refused = second.Exit();
        ASSERT_TRUE(refused);
        EXPECT_TRUE(WIFEXITED(*refused) && WEXITSTATUS(*refused) == 1) << "status " << *refused;
        EXPECT_NE(second.Err().find("address in use"), std::string::npos) << second.Err();
    }
    // SIGTERM stops it while clients keep it busy with writes and reads.
    std::atomic<bool> busy = true;
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c) {
        // c is captured by value because the loop changes it while the threads run. Each client
        // writes its own range of keys: client 2 uses 200000 to 299999, so no two clients write
        // the same level.
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            // Once the server is gone, a connection attempt gives up within a second, so the
            // threads can soon see that busy is false.
            client.set_connection_timeout(1, 0);
            for (int i = 0; busy && i < 100000; ++i) {
                (void)client.Put("/custom-levels/" + test::Numbered("c", c * 100000 + i) + ".json",
                                 {{"Authorization", test::Bearer(c)}}, test::LevelJson("Load", 5, i),
                                 "application/json");
                (void)client.Get("/custom-levels.json");
            }
        });
    }
    // Gives the clients time to have requests under way when the signal arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(server.Pid(), SIGTERM), 0);
    const auto status = server.Exit();
    // Cleared only after Exit returned, so the load lasts through the whole shutdown. The threads
    // are joined before the status is asserted, because a failed assertion returns from the test
    // and destroying a joinable thread ends the program.
    busy = false;
    for (std::thread& client : clients) client.join();
    ASSERT_TRUE(status);
    // A process that SIGTERM simply kills has no exit code and makes WIFEXITED false. Status 0
    // therefore shows that the server handled the signal and shut itself down.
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
        // While the file is missing or still empty the read fails and port stays 0, which keeps
        // the loop going.
        if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0) << "no port file; the server said: " << server.Out() << server.Err();

    httplib::Client client("127.0.0.1", port);
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "<!doctype html>");
    // No level x was stored, so the API answers with the JSON value null. The Origin sent is the
    // one given to --allow-origin, and the answer has to name exactly that origin.
    const auto tree = client.Get("/custom-levels/x.json", {{"Origin", "http://localhost:5000"}});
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
        // The option and then its value; args[1] names the case in the failure messages.
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // Exit code 1 stands for a well-formed path that cannot serve as a game folder, code 2 for an
    // origin that is itself malformed: one with a path, a bare star, or https with its default
    // port 443 written out.
    const Case cases[] = {
        {{"--web", (folder.Path() / "missing").string()}, 1, "does not exist"},
        {{"--web", (folder.Path() / "empty").string()}, 1, "has no index.html"},
        {{"--web", (folder.Path() / "file").string()}, 1, "is not a folder"},
        {{"--allow-origin", "https://play.example/"}, 2, "no path"},
        {{"--allow-origin", "*"}, 2, "scheme://host"},
        {{"--allow-origin", "https://play.example:443"}, 2, "default port"},
    };
    for (const Case& c : cases) {
        // The other options are the same valid ones in each case, so only the option under test
        // can cause the refusal.
        std::vector<std::string> args = {"--port", "0", "--store", (folder.Path() / "levels.sqlite").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ServerProcess server(folder, args);
        ASSERT_TRUE(server.Started());
        const auto status = server.Exit();
        ASSERT_TRUE(status) << c.args[1] << " started serving";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.exitCode) << c.args[1] << ": status " << *status;
        EXPECT_NE(server.Err().find(c.says), std::string::npos) << c.args[1] << ": " << server.Err();
        // The refusal has to come before the address is announced.
        EXPECT_EQ(server.Out().find("serving"), std::string::npos) << c.args[1];
    }
}

// The fields of an access line: the line itself, then time, method, target, status, bytes and microseconds
// (without the B and us); nothing for a line of another form.
std::optional<std::vector<std::string>> AccessFields(const std::string& line) {
    // The line goes in first so that failure messages can show it. An access line has six words,
    // which makes seven fields.
    std::vector<std::string> fields = {line};
    std::istringstream words(line);
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.size() != 7) return std::nullopt;
    // A d stands for a digit and any other character for itself. Comparing the lengths first (24
    // characters) keeps the index below inside both strings.
    const std::string timeForm = "dddd-dd-ddTdd:dd:dd.dddZ";
    const std::string& time = fields[1];
    if (time.size() != timeForm.size()) return std::nullopt;
    for (std::size_t i = 0; i < time.size(); ++i) {
        if (timeForm[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(time[i])) : time[i] != timeForm[i]) {
            return std::nullopt;
        }
    }
    // The check for empty text is needed because all_of is true for no characters: a bare "B"
    // would otherwise pass as a byte count.
    const auto digits = [](const std::string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c) != 0; });
    };
    if (!digits(fields[4]) || fields[4].size() != 3) return std::nullopt;
    if (!fields[5].ends_with("B") || !fields[6].ends_with("us")) return std::nullopt;
    // The units come off only after both were found, so "512B" becomes "512" and "830us" becomes
    // "830". Callers can then turn the fields into numbers directly.
    fields[5].pop_back();
    fields[6].resize(fields[6].size() - 2);
    if (!digits(fields[5]) || !digits(fields[6])) return std::nullopt;
    return fields;
}

// The port a server started with --port-file FILE took, once it wrote it; 0 when it did not within 30 s.
int AwaitPort(const std::string& portFile) {
    int port = 0;
    for (int i = 0; i < 3000 && port == 0; ++i) {
        std::ifstream in(portFile);
        if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return port;
}

TEST(ServerProgram, RefusesAStoreItCannotTakeBeforeServing) {
    test::TempFolder folder;
    // The processes start in the folder, so a store taken for a relative path would be made there.
    struct InFolder {
        // The destructor moves the test program back even when an assertion returns early, so
        // later tests keep their working folder. inFolder is declared after folder and is
        // therefore destroyed first, which leaves the folder before the folder object goes away.
        std::filesystem::path before = std::filesystem::current_path();
        ~InFolder() { std::filesystem::current_path(before); }
    } inFolder;
    std::filesystem::current_path(folder.Path());
    // The first URL carries a password that must not turn up in the error. Port 70000 is above the
    // highest TCP port, 65535, and export comes without the file to write.
    const std::vector<std::vector<std::string>> cases = {
        {"--store", "mysql://x:s3cret@y/z"},
        {"--store", "sqlite://levels"},
        {"--store", (folder.Path() / "no" / "such" / "levels.sqlite").string()},
        {"--port", "70000"},
        {"--log-level", "chatty"},
        {"export"},
    };
    for (const auto& args : cases) {
        ServerProcess server(folder, args);
        ASSERT_TRUE(server.Started());
        const auto status = server.Exit();
        ASSERT_TRUE(status) << args[1] << " started serving";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << args.back() << ": status " << *status;
        const std::string err = server.Err();
        // One line, no usage, no password, nothing served or made.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Together with the count of one newline this means that the whole output is a single
        // message under the program's name.
        EXPECT_TRUE(err.starts_with("levelshare-server: ")) << err;
        EXPECT_EQ(err.find("s3cret"), std::string::npos) << err;
        EXPECT_EQ(err.find(test::DeviceSecret(1)), std::string::npos) << err;
        EXPECT_EQ(server.Out(), "") << args.back();
    }
    // "mysql:" is the first folder that would appear if the URL were taken for a relative path.
    // "no" would appear if missing parent folders were created for the store.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "mysql:"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no"));

    ServerProcess help(folder, {"--help"});
    ASSERT_TRUE(help.Started());
    const auto status = help.Exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_NE(help.Out().find("Usage: levelshare-server [OPTIONS] [SUBCOMMAND]"), std::string::npos) << help.Out();
}

TEST(ServerProgram, ExportsImportsAndRemovesLevelsOfTheStore) {
    test::TempFolder folder;
    const std::string store = (folder.Path() / "levels.sqlite").string();
    const std::string file = (folder.Path() / "levels.json").string();
    std::ofstream(file) << "{\"lvl1\": " << test::LevelJson("One", 4, 1)
                        << ", \"lvl2\": " << test::LevelJson("Two", 5, 2) << "}";
    // Levels an upload could not make are not imported either: here one without enough blocks.
    const std::string few = (folder.Path() / "few.json").string();
    std::ofstream(few) << "{\"lvl3\": " << test::LevelJson("Few", 2, 1) << "}";
    struct Step {
        std::vector<std::string> args;
        int exitCode;
        std::string says;  // on standard output when it succeeds, else on standard error
    };
    const std::string copy = (folder.Path() / "copy.json").string();
    // The steps depend on their order, as each works on the store the previous one left. The
    // import brings two levels and the removal leaves lvl2, so removing lvl1 again fails and the
    // export writes one level. The options stand before the subcommand in some steps and after it
    // in others, and both must work.
    const Step steps[] = {
        {{"import", file, "--store", store}, 0, "imported 2 levels from " + file},
        {{"--store", store, "remove", "lvl1"}, 0, "removed the level 'lvl1'"},
        {{"--store", store, "remove", "lvl1"}, 1, "there is no level 'lvl1'"},
        {{"export", copy, "--store", store}, 0, "exported 1 level to " + copy},
        {{"import", (folder.Path() / "missing.json").string(), "--store", store}, 1, "cannot read"},
        {{"import", few, "--store", store}, 1, "at least 5 blocks"},
    };
    for (const Step& step : steps) {
        ServerProcess run(folder, step.args);
        ASSERT_TRUE(run.Started());
        const auto status = run.Exit();
        ASSERT_TRUE(status) << step.args[0] << " did not stop";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == step.exitCode)
            << testing::PrintToString(step.args) << ": status " << *status << " " << run.Err();
        EXPECT_NE((step.exitCode == 0 ? run.Out() : run.Err()).find(step.says), std::string::npos)
            << testing::PrintToString(step.args) << ": " << run.Out() << run.Err();
    }
    std::ifstream in(copy);
    // Comparing parsed values leaves the exported file free in its spacing.
    const auto exported = engine::db::DbJson::parse(in);
    EXPECT_EQ(exported, engine::db::DbJson::parse("{\"lvl2\": " + test::LevelJson("Two", 5, 2) + "}"));
}

TEST(ServerProgram, LogsALinePerRequestWithoutHeadersOrSecrets) {
    test::TempFolder folder;
    const std::string portFile = (folder.Path() / "port").string();
    ServerProcess server(
        folder, {"--port", "0", "--store", (folder.Path() / "levels.sqlite").string(), "--port-file", portFile});
    ASSERT_TRUE(server.Started());
    const int port = AwaitPort(portFile);
    ASSERT_GT(port, 0) << server.Out() << server.Err();
    std::size_t stored = 0;
    {
        httplib::Client client("127.0.0.1", port);
        const auto put = client.Put("/custom-levels/k1.json", {{"Authorization", test::Bearer(1)}},
                                    test::LevelJson("Logged", 5, 5), "application/json");
        ASSERT_TRUE(put);
        EXPECT_EQ(put->status, 200);
        stored = put->body.size();
        // %22 is an encoded quotation mark. The auth value is a marker that the log is searched
        // for further down.
        const auto query = client.Get("/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=1&auth=s3cret-query");
        ASSERT_TRUE(query);
        EXPECT_EQ(query->status, 400);  // auth is no parameter of this API
        const auto bad = client.Get("/x.json?orderBy=%22magicNumber%22&limitToFirst=1");
        ASSERT_TRUE(bad);
    }
    // The log is read only after the process ended, since a line may be written after its answer
    // arrived; by then no more can follow.
    ASSERT_EQ(kill(server.Pid(), SIGTERM), 0);
    ASSERT_TRUE(server.Exit());
    const std::string err = server.Err();
    EXPECT_EQ(err.find("s3cret"), std::string::npos) << err;
    EXPECT_EQ(err.find(test::DeviceSecret(1)), std::string::npos) << err;
    EXPECT_EQ(err.find("Logged"), std::string::npos) << err;  // nor a body

    // A line is written once its answer has gone, so the next request's line may come first: each is found by
    // its target.
    std::vector<std::vector<std::string>> lines;
    std::map<std::string, std::vector<std::string>> byTarget;
    std::istringstream in(err);
    for (std::string text; std::getline(in, text);) {
        // Lines of another form, such as other messages of the server, are passed over and do not
        // count towards the three.
        if (auto fields = AccessFields(text)) {
            lines.push_back(*fields);
            byTarget[(*fields)[3]] = *fields;
        }
    }
    ASSERT_EQ(lines.size(), 3u) << err;
    // Looking up a target that was not logged yields an empty list, so the size is asserted before
    // any field is used.
    const auto put = byTarget["/custom-levels/k1.json"];
    ASSERT_EQ(put.size(), 7u) << err;
    EXPECT_EQ(put[2], "PUT");
    EXPECT_EQ(put[4], "200");
    EXPECT_EQ(std::stoul(put[5]), stored);  // the stored level, sent back
    // The target is logged as it was sent, except that the value of auth is replaced by asterisks.
    const auto query = byTarget["/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=1&auth=***"];
    ASSERT_EQ(query.size(), 7u) << err;
    EXPECT_EQ(query[4], "400");
    const auto bad = byTarget["/x.json?orderBy=%22magicNumber%22&limitToFirst=1"];
    ASSERT_EQ(bad.size(), 7u) << err;
    EXPECT_EQ(bad[4], "400");  // only custom-levels is served
    // The time is in microseconds, so the bound is 30 seconds.
    for (const auto& fields : lines) EXPECT_LT(std::stol(fields[6]), 30'000'000) << fields[0];

    // --log-level warn keeps requests out of the log.
    ServerProcess quiet(folder, {"--port", "0", "--store", (folder.Path() / "levels.sqlite").string(), "--port-file",
                                 portFile + "2", "--log-level", "warn"});
    const int quietPort = AwaitPort(portFile + "2");
    ASSERT_GT(quietPort, 0);
    ASSERT_TRUE(httplib::Client("127.0.0.1", quietPort).Get("/custom-levels.json"));
    ASSERT_EQ(kill(quiet.Pid(), SIGTERM), 0);
    ASSERT_TRUE(quiet.Exit());
    EXPECT_EQ(quiet.Err(), "");
}

}  // namespace
