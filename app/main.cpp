#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Backend.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runners.h"
#include "app/StartupTimings.h"
#include "app/TempDataDir.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto options = app::ParseOptions(args, error);
    app::StartupTimings::Start(options && options->timings);
    if (!options) {
        std::cerr << "upbounce: " << error << " (see upbounce --help)\n";
        return 2;
    }
    if (options->logLevel) engine::log::SetLevel(*options->logLevel);
    if (options->help) {
        std::cout << app::UsageText();
        return 0;
    }
    // The solver makes engines of its own, and touches no player's data.
    if (options->solve) return app::RunSolve(*options, std::cout, std::cerr);
    // A bot's data folder lives as long as the run: removed on every return below.
    std::optional<app::TempDataDir> botData;
    if (options->tempDataDir) {
        botData.emplace(error);
        if (botData->Path().empty()) {
            std::cerr << "upbounce: no temporary data folder for the bot: " << error << "\n";
            return 1;
        }
        options->dataDir = botData->Path();
    }
#ifdef __EMSCRIPTEN__
    // The page: the saves load asynchronously, so the game starts later and main returns now.
    if (!options->headless && !options->driver) return app::RunBrowser(*options);
#endif

    if (!options->replayFile.empty()) return app::RunReplay(*options, std::cout);
    if (!options->exportWhich.empty()) return app::ExportReplay(*options, std::cout);
    if (options->exportLevel > 0) return app::ExportLevel(*options, std::cout, std::cerr);

    app::GameSession session(*options);
    if (options->headless && !options->driver) return app::RunHeadless(*options, session.engine());
    const app::Backend* backend = app::LoadBackend(error);
    if (backend == nullptr) {
        std::cerr << "upbounce: " << (options->driver ? "the driver" : "the window")
                  << " needs the SDL module: " << error << "\n";
        return 2;
    }
    if (options->driver) return backend->runDriver(*options, session.engine(), session.settings());
    return backend->runWindow(*options, session.engine());
}
