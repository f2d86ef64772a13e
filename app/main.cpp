/*
 * Parses the command line and hands the run to one of several modes, whose return value becomes
 * the exit code. The order of the checks matters: help and the solver come first, then replay and
 * export, and the game session is created only for the modes after them. Headless play needs no
 * backend, while the driver and the window need one to be loaded.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Backend.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runners.h"
#include "app/StartupTimings.h"

int main(int argc, char** argv) {
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = app::ParseOptions(args, error);
    // Starts the clock even when parsing failed; testing options first avoids reading an empty
    // optional.
    app::StartupTimings::Start(options && options->timings);
    if (!options) {
        std::cerr << "upbounce: " << error << "\n" << app::UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << app::UsageText();
        return 0;
    }
    // The solver makes engines of its own, and touches no player's data.
    if (options->solve) return app::RunSolve(*options, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
    // The page: the saves load asynchronously, so the game starts later and main returns now.
    if (!options->headless && !options->driver) return app::RunBrowser(*options);
#endif

    if (!options->replayFile.empty()) return app::RunReplay(*options, std::cout);
    if (!options->exportWhich.empty()) return app::ExportReplay(*options, std::cout);

    app::GameSession session(*options);
    // The driver wins over headless: with both set, the run goes on to load the backend.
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
