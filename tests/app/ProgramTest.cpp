#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "engine/data/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

/// The built program run as a player runs it: a headless run needs nothing but the program, and
/// what needs SDL loads the module next to it, or says plainly that it is missing.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = fs::path(UPBOUNCE_BINARY_DIR) / "upbounce";
        if (!fs::exists(program_)) GTEST_SKIP() << "the program is not built";
        dir_ = fs::temp_directory_path() / ("upbounce-program-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    /// Runs a shell command line, its error stream kept in `err` (and its output in `out` if given); returns the
    /// exit status.
    int Run(const std::string& commandLine, std::string& err, std::string* out = nullptr) const {
        const fs::path errFile = dir_ / "stderr.txt";
        const fs::path outFile = dir_ / "stdout.txt";
        const int status =
            std::system((commandLine + " </dev/null >" + outFile.string() + " 2>" + errFile.string()).c_str());
        err = Read(errFile);
        if (out) *out = Read(outFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path program_;
    fs::path dir_;
};

TEST_F(ProgramTest, AScreenshotComesThroughTheModuleNextToTheProgram) {
    const fs::path shot = dir_ / "shot.png";
    std::string err;
    EXPECT_EQ(Run(program_.string() + " --headless --frames 3 --screenshot " + shot.string() + " --data-dir " +
                      (dir_ / "data").string(),
                  err),
              0)
        << err;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 0u);
}

TEST_F(ProgramTest, WithoutTheModuleHeadlessRunsStillWorkAndTheRestSaysWhy) {
    const fs::path alone = dir_ / "alone" / "upbounce";
    fs::create_directories(alone.parent_path());
    fs::copy_file(program_, alone);
    const std::string data = " --data-dir " + (dir_ / "data").string();
    std::string err;
    EXPECT_EQ(Run(alone.string() + " --headless --frames 30" + data, err), 0) << err;
    EXPECT_EQ(Run(alone.string() + " --headless --frames 1 --screenshot " + (dir_ / "no.png").string() + data, err), 1);
    EXPECT_NE(err.find("libupbounce-sdl.so"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / "no.png"));
    EXPECT_EQ(Run(alone.string() + " --driver" + data, err), 2);
    EXPECT_NE(err.find("needs the SDL module"), std::string::npos) << err;
}

TEST_F(ProgramTest, ABadCommandLineIsOneLinePointingToHelp) {
    std::string err;
    std::string out;
    // The value of --data-dir is never the next option.
    EXPECT_EQ(Run(program_.string() + " --data-dir --data-dir drv", err, &out), 2);
    EXPECT_EQ(err, "upbounce: --data-dir needs a folder (see upbounce --help)\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run(program_.string() + " --log-level loud", err, &out), 2);
    EXPECT_EQ(err,
              "upbounce: --log-level takes trace, debug, info, warn, error or off, not 'loud' (see upbounce --help)\n");
    EXPECT_EQ(Run(program_.string() + " -h", err, &out), 0) << err;
    EXPECT_EQ(out, app::UsageText());
}

TEST_F(ProgramTest, ABotRunLeavesThePlayersDataAlone) {
    // The player's data would be under HOME or XDG_DATA_HOME; the bot's folder goes under TMPDIR.
    for (const char* sub : {"home", "xdg", "tmp"}) fs::create_directories(dir_ / sub);
    const std::string env = "HOME=" + (dir_ / "home").string() + " XDG_DATA_HOME=" + (dir_ / "xdg").string() +
                            " TMPDIR=" + (dir_ / "tmp").string() + " ";
    const std::string bot = " --headless --endless --bot --frames 120 --seed 3";
    std::string err;
    std::string out;
    ASSERT_EQ(Run(env + program_.string() + bot, err, &out), 0) << err;
    EXPECT_EQ(nlohmann::json::parse(out)["frames"], 120);
    EXPECT_TRUE(fs::is_empty(dir_ / "home"));
    EXPECT_TRUE(fs::is_empty(dir_ / "xdg"));
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));  // its own folder is gone at the end
    // Asked for, it plays on that folder.
    ASSERT_EQ(Run(env + program_.string() + bot + " --data-dir " + (dir_ / "mine").string(), err, &out), 0) << err;
    EXPECT_TRUE(fs::exists(dir_ / "mine" / "settings.db"));
    EXPECT_TRUE(fs::is_empty(dir_ / "home"));
}

TEST_F(ProgramTest, AnOwnLevelExportedIsTheFileSolveReads) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    {
        engine::SqliteSettingsStore store(data / "settings.db");
        store.SetString(
            "KEY_CUSTOM_LEVEL_DATA",
            R"({"listLevels":[{"uid":"","name":"Flat","author":"Maya","collectedStars":0,"listBlocks":[)"
            R"({"id":0,"pos":{"x":0.0,"y":0.0}}]},{"uid":"","name":"Stack","author":"Maya","collectedStars":0,)"
            R"("listBlocks":[{"id":0,"pos":{"x":0.0,"y":0.0}},{"id":0,"pos":{"x":0.0,"y":3.0}},)"
            R"({"id":14,"pos":{"x":0.0,"y":6.0}}]}]})");
    }
    const std::string dataDir = " --data-dir " + data.string();
    const fs::path file = dir_ / "stack.json";
    std::string err;
    std::string out;
    ASSERT_EQ(Run(program_.string() + " --export-level 2 " + file.string() + dataDir, err, &out), 0) << err;
    const nlohmann::json line = nlohmann::json::parse(out);
    EXPECT_EQ(line["ok"], true);
    EXPECT_EQ(line["name"], "Stack");
    EXPECT_EQ(line["blocks"], 3);
    EXPECT_EQ(Run(program_.string() + " --solve " + file.string(), err, &out), 0) << err;
    EXPECT_EQ(nlohmann::json::parse(out)["found"], true);

    // Level 1 has no finish rope: written as it is, and refused by --solve as no level, not searched.
    const fs::path flat = dir_ / "flat.json";
    ASSERT_EQ(Run(program_.string() + " --export-level 1 " + flat.string() + dataDir, err, &out), 0) << err;
    EXPECT_EQ(Run(program_.string() + " --solve " + flat.string(), err, &out), 2);
    EXPECT_EQ(err, "upbounce: --solve: '" + flat.string() + "' is no level: it has no finish rope\n");
    EXPECT_EQ(out, "");

    // No such level, or no data at all: one plain line, nothing written.
    const fs::path none = dir_ / "none.json";
    EXPECT_EQ(Run(program_.string() + " --export-level 3 " + none.string() + dataDir, err, &out), 1);
    EXPECT_EQ(err, "upbounce: --export-level 3: your levels are 1 to 2\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run(program_.string() + " --export-level 1 " + none.string() + " --data-dir " + (dir_ / "empty").string(),
                  err, &out),
              1);
    EXPECT_NE(err.find("there is no saved data in"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(ProgramTest, SolveAnswersAFileThatIsNoLevelInOneSentence) {
    const fs::path notJson = dir_ / "notes.txt";
    std::ofstream(notJson) << "{\"name\": \"Sky\", \"listBlocks\": [";
    std::string err;
    std::string out;
    EXPECT_EQ(Run(program_.string() + " --solve " + notJson.string(), err, &out), 2);
    EXPECT_EQ(err, "upbounce: --solve: '" + notJson.string() + "' is not JSON, so it is no level\n");
    const fs::path notLevel = dir_ / "list.json";
    std::ofstream(notLevel) << "[1, 2, 3]";
    EXPECT_EQ(Run(program_.string() + " --solve " + notLevel.string(), err, &out), 2);
    EXPECT_EQ(err, "upbounce: --solve: '" + notLevel.string() + "' is JSON but not a level record\n");
    EXPECT_EQ(out, "");
}

// A window on a machine without a sound card runs silent and says so in one line of its own: the
// ALSA library's messages, printed while SDL looks for a device, never reach the terminal. SDL picks
// its audio driver itself, as for a player. The leak check is left to the other runs: the offscreen
// window's software GL driver keeps allocations of its own at exit, with or without sound.
TEST_F(ProgramTest, AWindowWithoutASoundCardSaysSoInOneLine) {
    std::string err;
    EXPECT_EQ(Run("env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + program_.string() +
                      " --frames 5 --data-dir " + (dir_ / "data").string(),
                  err),
              0)
        << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    // Where there is no device, the one line is the game's own (elsewhere the sound plays and there is none).
    std::size_t silentLines = 0;
    for (std::size_t at = err.find("running silent"); at != std::string::npos;
         at = err.find("running silent", at + 1)) {
        ++silentLines;
    }
    EXPECT_LE(silentLines, 1u) << err;
    if (silentLines == 1) {
        EXPECT_NE(err.find("warn audio: no audio"), std::string::npos) << err;
    }
}

}  // namespace
