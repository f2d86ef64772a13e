// levelshare-server: serves shared levels over the REST protocol of hosted JSON tree databases, kept in a
// SQLite file or in PostgreSQL (which lets several server processes behind a balancer share one database),
// and with --web the browser game beside them on the same origin. Its subcommands (export, import, remove) work on
// the store and stop.

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "server/LevelShareServer.h"
#include "server/ServerOptions.h"
#include "server/StoreCommands.h"

namespace {

void LogSite(const levelshare::WebSite& site, const std::string& what) {
    const auto files = site.Files();
    std::cout << "levelshare-server: " << what << files->Count() << " files, " << (files->TotalBytes() + 1023) / 1024
              << " KB) from " << site.Dir().string() << std::endl;
    for (const std::string& note : files->LeftOut()) {
        engine::log::Warn("server", "left out ", note);
    }
}

// Written whole under another name and renamed, so a reader never sees a part of the number.
bool WritePortFile(const std::string& path, int port) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) std::filesystem::remove(partial, ec);
    return !ec;
}

// Runs a subcommand on the store: 0 when done, 1 when it could not be done (nothing changed).
int RunCommand(const levelshare::ServerOptions& options) {
    using levelshare::ServerCommand;
    std::string error;
    auto stores = levelshare::StorePool::Open(options.store, 1, error);
    if (!stores) {
        std::cerr << "levelshare-server: cannot open the store " << levelshare::RedactStore(options.store) << ": "
                  << error << "\n";
        return 1;
    }
    try {
        auto store = stores->Acquire();
        std::string done;
        if (options.command == ServerCommand::Export) done = levelshare::StoreCommands::Export(*store, options.file);
        if (options.command == ServerCommand::Import) done = levelshare::StoreCommands::Import(*store, options.file);
        if (options.command == ServerCommand::Remove) done = levelshare::StoreCommands::Remove(*store, options.key);
        std::cout << "levelshare-server: " << done << std::endl;
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "levelshare-server: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = levelshare::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "levelshare-server: " << error << "\n";
        return 2;
    }
    if (!options->help.empty()) {
        std::cout << options->help;
        return 0;
    }
    // What stops the program is always said; --log-level governs what it says while serving.
    engine::log::SetLevel(options->logLevel);
    if (options->command != levelshare::ServerCommand::Serve) return RunCommand(*options);

    std::shared_ptr<levelshare::WebSite> site;
    if (!options->web.empty()) {
        site = std::make_shared<levelshare::WebSite>(options->web);
        if (!site->Load(error)) {
            std::cerr << "levelshare-server: cannot serve the game: " << error << "\n";
            return 1;
        }
    }

    // Blocked before any thread starts, so every thread inherits the mask and only sigwait below sees them.
    // SIGHUP reads the game's folder again; without one it stops the server as it always did.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    if (site) sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    auto stores = levelshare::StorePool::Open(options->store, static_cast<std::size_t>(options->connections), error);
    if (!stores) {
        std::cerr << "levelshare-server: cannot open the store " << levelshare::RedactStore(options->store) << ": "
                  << error << "\n";
        return 1;
    }
    try {
        if (const std::size_t seeded = levelshare::StoreCommands::SeedSamples(*stores->Acquire())) {
            std::cout << "levelshare-server: a new store: added " << seeded << " sample levels" << std::endl;
        }
    } catch (const std::exception& failure) {
        std::cerr << "levelshare-server: cannot use the store " << levelshare::RedactStore(options->store) << ": "
                  << failure.what() << "\n";
        return 1;
    }
    // Idle connections cost a descriptor each and no thread: allow as many as the system lets this process have.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    levelshare::ServingOptions serving;
    serving.limits.connectionsPerAddress = static_cast<std::size_t>(options->perAddress);
    serving.limits.workers = std::max<std::size_t>(8, static_cast<std::size_t>(options->connections) * 2);
    serving.cacheAge = std::chrono::milliseconds(options->cacheMs);
    levelshare::LevelShareServer server(std::move(stores), site, levelshare::CorsPolicy(options->allowOrigins),
                                        serving);
    server.SetLimits(options->limits);
    std::string why;
    const int port = server.Bind(options->bind, options->port, &why);
    if (port < 0) {
        std::cerr << "levelshare-server: cannot listen on " << options->bind << ":" << options->port << ": " << why
                  << "\n";
        return 1;
    }
    std::cout << "levelshare-server: serving http://" << options->bind << ":" << port << " from "
              << levelshare::RedactStore(options->store) << std::endl;
    if (site) LogSite(*site, "serving the game at / (");
    server.Start();
    if (!options->portFile.empty() && !WritePortFile(options->portFile, port)) {
        std::cerr << "levelshare-server: cannot write the port to " << options->portFile << "\n";
        server.Stop();
        return 1;
    }

    while (true) {
        int received = 0;
        sigwait(&signals, &received);
        if (received != SIGHUP) break;
        if (site->Load(error)) {
            LogSite(*site, "read the game again (");
        } else {
            engine::log::Warn("server", "kept the game served so far: ", error);
        }
    }
    std::cout << "levelshare-server: stopping" << std::endl;
    server.Stop();
    return 0;
}
