#include <iostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runners.h"

int main(int argc, char** argv) {
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        std::cerr << "upbounce: " << error << "\n" << app::UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << app::UsageText();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The page: the saves load asynchronously, so the game starts later and main returns now.
    if (!options->headless && !options->driver) return app::RunBrowser(*options);
#endif

    if (!options->replayFile.empty()) return app::RunReplay(*options, std::cout);
    if (!options->exportWhich.empty()) return app::ExportReplay(*options, std::cout);

    app::GameSession session(*options);
    if (options->driver) return app::RunDriver(*options, session.engine(), session.settings());
    if (options->headless) return app::RunHeadless(*options, session.engine());
    return app::RunWindow(*options, session.engine());
}
