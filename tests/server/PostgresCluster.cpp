/*
 * Runs a throwaway PostgreSQL server for the test process and hands out new databases on it. The
 * first call of Shared() finds the binaries, prepares a data folder, starts the server and waits
 * until it answers; later calls get the same result, which is null if any step failed.
 * SkipReason() has something to tell only after such a failure. Data, log and socket share one
 * temporary folder, which the destructor removes once the server has stopped.
 */
#include "tests/server/PostgresCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pqxx/pqxx>
#include <thread>
#include <vector>

namespace test {

namespace {

namespace fs = std::filesystem;

std::string& Reason() {
    static std::string reason;
    return reason;
}

// The newest installed server version's binaries, e.g. /usr/lib/postgresql/15/bin.
fs::path FindBinaries() {
    fs::path best;
    int bestVersion = -1;
    std::error_code ignored;
    // With the error code passed in, a missing folder gives an empty loop and not an exception;
    // the empty path returned then becomes Start's message.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
        const fs::path bin = entry.path() / "bin";
        if (!fs::exists(bin / "initdb") || !fs::exists(bin / "postgres")) continue;
        // Compared as numbers, so 15 beats 9, which it would not as text.
        const int version = std::atoi(entry.path().filename().c_str());
        if (version > bestVersion) {
            bestVersion = version;
            best = bin;
        }
    }
    return best;
}

struct RunAs {
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Starts args[0] as the given user in dir, its output appended to log; it gets SIGQUIT if the test process dies.
pid_t Spawn(const RunAs& user, const std::vector<std::string>& args, const std::string& log, const std::string& dir) {
    // Built before the fork, since allocating memory in the child is not safe if another thread
    // held the allocator's lock.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Child: only async-signal-safe calls until exec.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    if (chdir(dir.c_str()) != 0) _exit(126);
    // The order is fixed: once setuid has given up root, the groups could no longer be changed.
    if (user.switchUser && (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)) _exit(126);
    // Set after the user change, which would clear it: the server must not outlive a crashed test.
    prctl(PR_SET_PDEATHSIG, SIGQUIT);
    // If the parent died before prctl took effect, no signal would come, so the child checks that
    // it still has the same parent.
    if (getppid() != parent) _exit(125);
    execv(argv[0], argv.data());
    _exit(127);
}

// Folds both kinds of ending into one number: an exit code as it is, a signal as 128 plus its
// number, so SIGKILL (9) gives 137. A wait interrupted by a signal is taken up again.
int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

PostgresCluster* PostgresCluster::Shared() {
    // A failed start is remembered too: the null stays, and no later test tries again.
    static std::unique_ptr<PostgresCluster> cluster = [] {
        std::unique_ptr<PostgresCluster> started(new PostgresCluster());
        std::string error;
        if (!started->Start(error)) {
            Reason() = error;
            // Runs the destructor, which clears away whatever Start had got to.
            started.reset();
        }
        return started;
    }();
    return cluster.get();
}

const std::string& PostgresCluster::SkipReason() {
    return Reason();
}

bool PostgresCluster::Start(std::string& error) {
    const fs::path bin = FindBinaries();
    if (bin.empty()) {
        error = "no PostgreSQL server binaries under /usr/lib/postgresql (install Debian's postgresql package)";
        return false;
    }
    char pattern[] = "/tmp/upbounce-pg-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error = "cannot make a temporary folder";
        return false;
    }
    // Set at once, so that the destructor removes the folder whichever later step fails.
    folder_ = pattern;
    RunAs user;
    if (geteuid() == 0) {
        // The server refuses to run as root.
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr) {
            error = "running as root and there is no user 'nobody' to run PostgreSQL as";
            return false;
        }
        user = {true, nobody->pw_uid, nobody->pw_gid};
        // mkdtemp opens the folder to its owner alone, so the other user could not write there
        // without this.
        if (chown(folder_.c_str(), user.uid, user.gid) != 0) {
            error = "cannot hand " + folder_ + " to the user nobody";
            return false;
        }
    }
    const std::string log = folder_ + "/server.log";
    const std::string data = folder_ + "/data";
    const int initdb = WaitFor(Spawn(user,
                                     {(bin / "initdb").string(), "-D", data, "-U", "postgres", "-A", "trust",
                                      "--no-sync", "-E", "UTF8", "--locale=C"},
                                     log, folder_));
    if (initdb != 0) {
        error = "initdb failed (" + std::to_string(initdb) + "): " + ReadFile(log);
        return false;
    }
    // Not waited for, as the server keeps running. The empty listen_addresses leaves only the
    // socket in folder_, so parallel test runs cannot clash over a port.
    server_ = Spawn(user,
                    {(bin / "postgres").string(), "-D", data, "-k", folder_, "-c", "listen_addresses=", "-F", "-c",
                     "shared_buffers=16MB", "-c", "max_connections=40"},
                    log, folder_);
    const std::string conninfo = "host=" + folder_ + " user=postgres dbname=postgres";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (PQping(conninfo.c_str()) != PQPING_OK) {
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_) {
            // The process has been reaped here, so its pid may be reused; -1 keeps the destructor
            // from signalling a stranger.
            server_ = -1;
            error = "the PostgreSQL server stopped at start: " + ReadFile(log);
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // Here server_ stays set, so the destructor still stops the slow server.
            error = "the PostgreSQL server did not start within a minute: " + ReadFile(log);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

PostgresCluster::~PostgresCluster() {
    if (server_ > 0) {
        kill(server_, SIGINT);  // fast shutdown
        WaitFor(server_);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

std::string PostgresCluster::Url(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + folder_ + "&user=postgres";
}

std::string PostgresCluster::NewDatabase() {
    std::string name = "t";
    name += std::to_string(++databases_);
    pqxx::connection admin(Url("postgres"));
    // CREATE DATABASE is refused inside a transaction block, hence nontransaction.
    pqxx::nontransaction create(admin);
    create.exec("CREATE DATABASE " + name);  // a name made here, not outside input
    return Url(name);
}

}  // namespace test
