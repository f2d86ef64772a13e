// levelshare-server: serves shared levels over the REST protocol of hosted JSON tree databases, kept in a
// SQLite file or in PostgreSQL (which lets several server processes behind a balancer share one database).

#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/levelshare-server/LevelShareServer.h"
#include "tools/levelshare-server/ServerOptions.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = levelshare::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "levelshare-server: " << error << "\n" << levelshare::ServerUsage();
        return 2;
    }
    if (options->help) {
        std::cout << levelshare::ServerUsage();
        return 0;
    }

    // Blocked before any thread starts, so every thread inherits the mask and only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    auto stores = levelshare::StorePool::Open(options->store, static_cast<std::size_t>(options->connections), error);
    if (!stores) {
        std::cerr << "levelshare-server: cannot open the store " << levelshare::RedactStore(options->store) << ": "
                  << error << "\n";
        return 1;
    }
    levelshare::LevelShareServer server(std::move(stores));
    const int port = server.Bind(options->bind, options->port);
    if (port < 0) {
        std::cerr << "levelshare-server: cannot listen on " << options->bind << ":" << options->port << "\n";
        return 1;
    }
    std::cout << "levelshare-server: serving http://" << options->bind << ":" << port << " from "
              << levelshare::RedactStore(options->store) << std::endl;
    server.Start();

    int received = 0;
    sigwait(&stopSignals, &received);
    std::cout << "levelshare-server: stopping" << std::endl;
    server.Stop();
    return 0;
}
