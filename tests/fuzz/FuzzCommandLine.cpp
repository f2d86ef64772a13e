// The command line: any arguments (the input split at NUL bytes) are taken or refused with a reason, and what
// is taken lies in each option's range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    std::string error;
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (options->frames < -1 || options->frames > 100000000) __builtin_trap();
    if (options->screenWidth < 64 || options->screenWidth > 8192) __builtin_trap();
    if (options->screenHeight < 64 || options->screenHeight > 8192) __builtin_trap();
    // A data folder always: named, the default, or (a bot's run) one the program makes.
    if (options->dataDir.empty() != options->tempDataDir) __builtin_trap();
    if (options->tempDataDir && !options->bot) __builtin_trap();
    if (options->exportLevel < 0 || (options->exportLevel > 0) == options->exportLevelFile.empty()) __builtin_trap();
    // A search is of exactly one level, within a budget.
    if (options->solve && options->solveFile.empty() == (options->solveLevel == 0)) __builtin_trap();
    if (options->solveStars < 0 || options->solveBudgetMs < 1.0) __builtin_trap();
    return 0;
}
