#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

    /// Runs a shell command line, its error stream kept in `err`; returns the exit status.
    int Run(const std::string& commandLine, std::string& err) const {
        const fs::path errFile = dir_ / "stderr.txt";
        const int status = std::system((commandLine + " </dev/null >/dev/null 2>" + errFile.string()).c_str());
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        err = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
