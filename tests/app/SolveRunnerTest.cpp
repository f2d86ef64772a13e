/*
 * Runs the solve command inside the test process: an argument list goes through app::ParseOptions,
 * the options go to app::RunSolve, and the exit code comes back with both text streams as strings.
 * A solved level is judged by parsing the output as JSON, a refused file by code 2 and a phrase in
 * the error text. Level files are written to a temporary folder just before the run that reads
 * them. The last test stops at the parser and looks at the options themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runners.h"
#include "tests/engine/data/SettingsTestSupport.h"

namespace {

using Json = nlohmann::json;

// The code starts at -1, so a run whose options did not parse matches neither the 0 nor the 2 the
// tests expect.
struct SolveRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Bad arguments are reported with EXPECT and an early return, since the ASSERT macros work only in
// functions returning void; without the return an empty optional would be read.
SolveRun Solve(const std::vector<std::string>& args) {
    std::string error;
    const auto options = app::ParseOptions(args, error);
    EXPECT_TRUE(options) << error;
    if (!options) return {};
    std::ostringstream out;
    std::ostringstream err;
    SolveRun run;
    run.code = app::RunSolve(*options, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The stream is a temporary that closes at the end of the statement, so the whole text is on disk
// before Solve opens the file. Binary mode keeps the bytes as given.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SolveCommand, ANumberedLevelGivesOneJsonLineWithTheWinningRun) {
    const SolveRun run = Solve({"--solve", "--level", "2", "--stars", "3", "--budget-ms", "600000"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);  // one line
    const Json line = Json::parse(run.out);
    EXPECT_EQ(line["level"], "level 2");
    EXPECT_EQ(line["found"], true);
    EXPECT_EQ(line["stop"], "found");
    EXPECT_EQ(line["stars"], 3);
    EXPECT_GT(line["ticks"].get<int>(), 0);
    EXPECT_GE(line["states"].get<int>(), line["distinctStates"].get<int>());
    EXPECT_GE(line["ms"].get<double>(), 0.0);
    // The second element of each input piece is its length in ticks, so the sum shows that the
    // pieces cover the whole run.
    int ticks = 0;
    for (const Json& piece : line["input"]) ticks += piece[1].get<int>();
    EXPECT_EQ(ticks, line["ticks"].get<int>());
}

TEST(SolveCommand, ALevelFileIsSolvedOrItsFaultNamed) {
    const settingstest::TempFolder folder;
    const auto level = folder.Path() / "stack.json";
    Write(level,
          R"({"uid":"","name":"Stack","listBlocks":[{"id":0,"pos":{"x":0.0,"y":0.0}},{"id":0,"pos":{"x":0.0,"y":3.0}},)"
          R"({"id":14,"pos":{"x":0.0,"y":6.0}}],"author":"Guest","collectedStars":0})");
    SolveRun run = Solve({"--solve", level.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Json::parse(run.out)["found"], true);
}

TEST(SolveCommand, AFileThatIsNoPlayableLevelIsRefusedWithItsReason) {
    const settingstest::TempFolder folder;
    struct Case {
        const char* file;
        std::string text;
        const char* reason;
    };
    // Each reason is a fragment looked for in the error text. 1e39 is valid JSON but beyond the
    // largest float, about 3.4e38. The last file is 2 MiB of spaces, which is no JSON either, so
    // its size must be what gets reported.
    const std::vector<Case> cases{
        {"not-json.json", "{\"name\": \"Sky\", \"listBlocks\": [", "' is not JSON, so it is no level\n"},
        {"wrong-type.json", R"({"name":"Sky","listBlocks":{"id":0}})", "' is JSON but not a level record\n"},
        // Nothing to win without the finish rope: refused at once, not searched.
        {"no-rope.json", R"({"name":"Flat","listBlocks":[{"id":0,"pos":{"x":0.0,"y":0.0}}]})",
         "' is no level: it has no finish rope\n"},
        {"unknown-kind.json", R"({"name":"Sky","listBlocks":[{"id":15,"pos":{"x":0,"y":0}}]})", "unknown kind (15)"},
        {"too-far.json", R"({"name":"Sky","listBlocks":[{"id":0,"pos":{"x":1e39,"y":0}}]})",
         "is JSON but not a level record"},
        {"too-big.json", std::string(2 << 20, ' '), "larger than a level can be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = folder.Path() / c.file;
        Write(path, c.text);
        const SolveRun run = Solve({"--solve", path.string()});
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    const SolveRun missing = Solve({"--solve", (folder.Path() / "none.json").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
    std::string blocks;
    // 2001 blocks are one over the limit, and the comma goes before every block but the first to
    // keep the JSON valid. The blocks all have id 0, as in no-rope.json, so the count is reported
    // rather than the missing rope.
    for (int i = 0; i < 2001; ++i) blocks += std::string(i ? "," : "") + R"({"id":0,"pos":{"x":0,"y":0}})";
    const auto many = folder.Path() / "many.json";
    Write(many, R"({"name":"Many","listBlocks":[)" + blocks + "]}");
    const SolveRun tooMany = Solve({"--solve", many.string()});
    EXPECT_EQ(tooMany.code, 2);
    EXPECT_NE(tooMany.err.find("more than 2000 blocks"), std::string::npos) << tooMany.err;
}

TEST(SolveCommand, TheOptionsComeTogetherOrAreRefused) {
    std::string error;
    const auto o = app::ParseOptions({"--solve", "a.json", "--stars", "3", "--budget-ms", "500"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->solve);
    EXPECT_EQ(o->solveFile, "a.json");
    // 0 stands for no numbered level, which fits with --level 0 being refused below.
    EXPECT_EQ(o->solveLevel, 0);
    EXPECT_EQ(o->solveStars, 3);
    EXPECT_EQ(o->solveBudgetMs, 500.0);
    // Here --level comes before --solve, so the order of the options does not matter.
    const auto n = app::ParseOptions({"--level", "12", "--solve"}, error);
    ASSERT_TRUE(n) << error;
    EXPECT_EQ(n->solveLevel, 12);
    EXPECT_TRUE(n->solveFile.empty());
    // Refused are a solve with no level or with two, level or stars without a solve, and numbers
    // that are out of range or not numbers.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--solve"},
                                               {"--solve", "a.json", "--level", "2"},
                                               {"--level", "2"},
                                               {"--solve", "--level", "0"},
                                               {"--solve", "--level", "x"},
                                               {"--solve", "a.json", "--stars", "-1"},
                                               {"--solve", "a.json", "--budget-ms", "0"},
                                               {"--stars", "3"}}) {
        EXPECT_FALSE(app::ParseOptions(bad, error)) << bad.size();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
