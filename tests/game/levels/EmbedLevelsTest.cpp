/*
 * Runs the real CMake embedding step as a child process on temporary level folders, then checks
 * its exit code, its messages and the file it writes. One test expects a sound folder to be
 * embedded together with its trace. The other adds a single bad entry beside a sound level and
 * expects the step to fail, name that entry and write nothing.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/data/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using settingstest::ReadFile;
using settingstest::WriteFile;

// Ids 0 and 14 are both accepted here, while the failing case with id 15 is just past the accepted
// range.
const char* const kLevel =
    R"({"name":"Sky","blocks":[{"id":0,"pos":{"x":0.0,"y":-4.0}},{"id":14,"pos":{"x":0,"y":6}}]})";
const char* const kTrace = R"({"level":1,"stars":0,"frames":10,"events":[{"frame":2,"button":"left","down":true}]})";

struct StepResult {
    // The code stays -1 when the command cannot be started, so such a run is never taken for a
    // success.
    int exitCode = -1;
    std::string output;
};

/// Runs the build's embedding step on a folder of level files, as the build does.
StepResult EmbedLevels(const fs::path& levels, const fs::path& output) {
    // The definitions have to stand before -P, or the script would not receive them. Joining
    // stderr to stdout lets the pipe capture error messages too, and the tests search those for
    // file names.
    const std::string command = std::string("'") + UPBOUNCE_CMAKE_COMMAND + "' -DLEVEL_DIR='" + levels.string() +
                                "' -DOUTPUT='" + output.string() + "' -DLEVEL_CHECK='" + UPBOUNCE_LEVEL_CHECK +
                                "' -P '" + UPBOUNCE_SOURCE_DIR + "/cmake/EmbedLevels.cmake' 2>&1";
    StepResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) result.output += buffer.data();
    const int status = ::pclose(pipe);
    // The exit status is only meaningful after a normal exit. A child ended by a signal gives -1,
    // which counts as a failure.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(EmbedLevels, SoundLevelFilesAreEmbedded) {
    const settingstest::TempFolder folder;
    const fs::path levels = folder.Path() / "levels";
    fs::create_directories(levels);
    WriteFile(levels / "level_01.json", kLevel);
    WriteFile(levels / "level_01.trace.json", kTrace);
    WriteFile(levels / "level_02.json", kLevel);
    const StepResult result = EmbedLevels(levels, folder.Path() / "Embedded.cpp");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string embedded = ReadFile(folder.Path() / "Embedded.cpp");
    EXPECT_NE(embedded.find("\"level_01.trace.json\""), std::string::npos);
    EXPECT_NE(embedded.find("\"level_02.json\""), std::string::npos);
}

TEST(EmbedLevels, ALevelFileTheGameCannotReadFailsTheBuildNamingIt) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // beside a sound level_01.json
        const char* named;                         // the file the message must name
    };
    // Each case spoils one thing. Number 3 beside 1 leaves a gap at 2, and level_1.json claims the
    // same number as level_01.json. The text holding )UPBLEVEL" is valid JSON, but those
    // characters would close a raw string with that delimiter too early.
    const std::vector<Case> cases = {
        {"cut JSON", {{"level_02.json", R"({"name":"Sky","blocks":[)"}}, "level_02.json"},
        {"trailing comma", {{"level_02.json", R"({"name":"Sky","blocks":[],})"}}, "level_02.json"},
        {"a comment", {{"level_02.json", "{\"name\":\"Sky\", // later\n\"blocks\":[]}"}}, "level_02.json"},
        {"unknown block kind", {{"level_02.json", R"({"blocks":[{"id":15,"pos":{"x":0,"y":0}}]})"}}, "level_02.json"},
        {"blocks of the wrong type", {{"level_02.json", R"({"name":"Sky","blocks":"none"})"}}, "level_02.json"},
        {"a gap in the numbers", {{"level_03.json", kLevel}}, "level_03.json"},
        {"two files for one level", {{"level_1.json", kLevel}}, "level_1.json"},
        {"a name the game ignores", {{"level_2b.json", kLevel}}, "level_2b.json"},
        {"an unreadable trace",
         {{"level_01.trace.json", R"({"level":1,"events":[{"frame":"x"}]})"}},
         "level_01.trace.json"},
        {"text that ends the embedded string",
         {{"level_02.json", R"({"name":"Sky)UPBLEVEL","blocks":[]})"}},
         "level_02.json"},
        {"a folder", {{"level_02.json/", ""}}, "level_02.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const settingstest::TempFolder folder;
        const fs::path levels = folder.Path() / "levels";
        fs::create_directories(levels);
        WriteFile(levels / "level_01.json", kLevel);
        for (const auto& [name, text] : c.files) {
            // A trailing slash in the name marks a folder to create instead of a file to write.
            if (name.back() == '/') {
                fs::create_directories(levels / name);
            } else {
                WriteFile(levels / name, text);
            }
        }
        const StepResult result = EmbedLevels(levels, folder.Path() / "Embedded.cpp");
        EXPECT_NE(result.exitCode, 0) << result.output;
        // The exit code alone would also pass if the step failed for some other reason, so the
        // message has to name the bad entry.
        EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(folder.Path() / "Embedded.cpp")) << "nothing is embedded";
    }
}

}  // namespace
