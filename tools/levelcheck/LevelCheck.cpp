// upbounce-levelcheck FOLDER: checks the numbered level files before the build compiles them in. Each must be a
// file the game reads with its own reader (a level that cannot be read, or a gap in the numbers, would end the
// catalogue before it without a word), named level_NN.json or level_NN.trace.json. Prints one line per problem,
// naming the file, and exits with 1 when there is any.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/data/Levels.h"

namespace {

namespace fs = std::filesystem;

struct Check {
    fs::path folder;
    std::vector<std::string> problems;
    std::map<int, std::string> levels;  // number -> file name
    std::map<int, std::string> traces;

    void Problem(const std::string& name, const std::string& what) {
        problems.push_back((folder / name).string() + ": " + what);
    }

    void File(const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        std::error_code ec;
        if (!entry.is_regular_file(ec)) return Problem(name, "not a regular file");
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) return Problem(name, "cannot be read");
        std::string error;
        if (const int n = game::LevelFileNumber(name, true); n > 0) {
            game::LevelTrace trace;
            if (!game::ParseLevelTrace(text, trace, &error)) return Problem(name, "the game cannot read it: " + error);
            if (!traces.emplace(n, name).second) Problem(name, "a second trace of level " + std::to_string(n));
        } else if (const int m = game::LevelFileNumber(name, false); m > 0) {
            game::LevelFile level;
            if (!game::ParseLevelFile(text, level, &error)) return Problem(name, "the game cannot read it: " + error);
            if (!levels.emplace(m, name).second) {
                Problem(name, "level " + std::to_string(m) + " is already " + levels[m]);
            }
        } else {
            Problem(name, "not named level_NN.json or level_NN.trace.json, so the game would leave it out");
        }
    }

    void Numbering() {
        int expected = 1;
        for (const auto& [number, name] : levels) {
            if (number != expected) {
                Problem(name,
                        "there is no level " + std::to_string(expected) + ", so the catalogue would end before it");
            }
            expected = number + 1;
        }
        for (const auto& [number, name] : traces) {
            if (levels.count(number) == 0)
                Problem(name, "a trace of level " + std::to_string(number) + ", which has no file");
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        engine::log::Error("levelcheck", "usage: upbounce-levelcheck FOLDER");
        return 2;
    }
    Check check{fs::path(argv[1])};
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(check.folder, ec)) {
        if (entry.path().extension() == ".json") entries.push_back(entry);
    }
    if (ec) {
        engine::log::Error("levelcheck", check.folder.string(), ": ", ec.message());
        return 1;
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) check.File(entry);
    check.Numbering();
    for (const std::string& problem : check.problems) engine::log::Error("levelcheck", problem);
    return check.problems.empty() ? 0 : 1;
}
