// Runs the benchmarks and the whole-program measurements and prints one table: each figure, its
// goal and how the two compare. scripts/bench builds the release preset and calls this.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/benchreport/ProcessRun.h"

namespace {

using benchreport::Median;
using benchreport::ProcessRun;
using benchreport::RunProcess;

// The solver's goals: the catalogue proven within five seconds, and a pace of search that keeps the editor's
// Verify quick: a state is a leg of steering played on the real game (a few hundred ticks, and a replay from the
// level's start when the search branches), and at 1,000 a second the 20 s of a Verify reach some 20,000 of them,
// far more than any numbered level needs (the hardest takes under a hundred).
constexpr double kSolveAllGoalS = 5.0;
constexpr double kSolverStatesPerSecondGoal = 1000.0;

// The engine against a general-purpose one: the same endless climb written as a Godot 3 project, run headless
// at a fixed 60 frames a second. Whole runs of 60,000 frames, and the cost of a frame from the difference
// between 600,000 and 60,000 (start-up and loading cancel out).
constexpr int kShortRun = 60000;
constexpr int kLongRun = 600000;
constexpr double kPeerWholeRunGoal = 10.0;
constexpr double kPeerPerFrameGoal = 12.0;

struct Settings {
    std::string bench = "build/release/upbounce-bench";
    std::string game = "build/release/upbounce";
    std::string peer = "../shared/peers/godot-endless";
    std::string web;  // the browser build's folder (upbounce.js), or none
    int runs = 7;
    bool window = true;  // needs DISPLAY
};

/// One row of the table: lower is better, and the figure is met at or below the goal, unless higher is better
/// (a rate), when it is met at or above it.
struct Row {
    std::string figure;
    double measured = 0.0;
    double goal = 0.0;
    std::string unit;
    std::string note;
    bool missing = false;
    bool higherIsBetter = false;
};

std::string Format(double value, const std::string& unit) {
    char text[64];
    if (unit == "s" || unit == "" || unit == "allocs") {
        std::snprintf(text, sizeof(text), value < 0.1 && value != 0.0 ? "%.3f" : "%.2f", value);
    } else {
        std::snprintf(text, sizeof(text), value < 10.0 ? "%.2f" : "%.1f", value);
    }
    std::string s = text;
    if (!unit.empty() && unit != "allocs") s += " " + unit;
    return s;
}

void PrintTable(const std::vector<Row>& rows) {
    std::printf("| figure | measured | goal | measured / goal |\n|---|---|---|---|\n");
    for (const Row& r : rows) {
        const char* bound = r.higherIsBetter ? ">=" : "<=";
        if (r.missing) {
            std::printf("| %s | not measured | %s %s | %s |\n", r.figure.c_str(), bound, Format(r.goal, r.unit).c_str(),
                        r.note.c_str());
            continue;
        }
        std::string verdict;
        if (r.goal == 0.0) {
            verdict = r.measured == 0.0 ? "met" : "NOT MET";
        } else {
            char ratio[32];
            std::snprintf(ratio, sizeof(ratio), "%.2f", r.measured / r.goal);
            const bool met = r.higherIsBetter ? r.measured >= r.goal : r.measured <= r.goal;
            verdict = std::string(ratio) + (met ? " met" : " NOT MET");
        }
        if (!r.note.empty()) verdict += " (" + r.note + ")";
        std::printf("| %s | %s | %s %s | %s |\n", r.figure.c_str(), Format(r.measured, r.unit).c_str(), bound,
                    Format(r.goal, r.unit).c_str(), verdict.c_str());
    }
}

/// Per benchmark name: its real time in microseconds and its counters.
struct BenchResult {
    double us = 0.0;
    std::map<std::string, double> counters;
};

std::map<std::string, BenchResult> RunBenchmarks(const Settings& s) {
    std::map<std::string, BenchResult> results;
    const ProcessRun run = RunProcess({s.bench, "--benchmark_format=json"}, {});
    if (!run.started || run.exitCode != 0) {
        std::fprintf(stderr, "benchreport: %s did not run cleanly (exit %d)\n%s", s.bench.c_str(), run.exitCode,
                     run.err.c_str());
        return results;
    }
    const nlohmann::json doc = nlohmann::json::parse(run.out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("benchmarks")) return results;
    for (const auto& b : doc["benchmarks"]) {
        std::string name = b.value("run_name", b.value("name", ""));
        name = name.substr(0, name.find('/'));
        BenchResult r;
        const double time = b.value("real_time", 0.0);
        const std::string unit = b.value("time_unit", "ns");
        r.us = unit == "ns" ? time / 1000.0 : unit == "ms" ? time * 1000.0 : unit == "s" ? time * 1e6 : time;
        for (const auto& [key, value] : b.items()) {
            if (value.is_number()) r.counters[key] = value.get<double>();
        }
        results[name] = r;
    }
    return results;
}

/// The medians of several runs of one command: wall ms, peak MiB, marker ms.
struct Whole {
    double wallMs = 0.0;
    double peakMiB = 0.0;
    double markerMs = -1.0;
    std::vector<std::string> outs;  // what each run printed on stdout
    ProcessRun last;
    bool ok = false;
};

Whole Measure(const std::vector<std::string>& argv, int runs, const std::string& marker = {}) {
    Whole w;
    std::vector<double> walls;
    std::vector<double> peaks;
    std::vector<double> markers;
    (void)RunProcess(argv, marker);  // a warm-up run: files in the page cache, as for a player
    for (int i = 0; i < runs; ++i) {
        ProcessRun r = RunProcess(argv, marker);
        if (!r.started) return w;
        walls.push_back(r.wallMs);
        peaks.push_back(r.peakMiB);
        if (r.markerMs >= 0.0) markers.push_back(r.markerMs);
        w.outs.push_back(r.out);
        w.ok = r.exitCode == 0 && (i == 0 || w.ok);
        w.last = std::move(r);
    }
    w.wallMs = Median(walls);
    w.peakMiB = Median(peaks);
    if (!markers.empty()) w.markerMs = Median(markers);
    return w;
}

std::string MakeDataDir(const char* tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("upbounce-bench-") + tag + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

/// The game's own timing lines ("upbounce: timing <step> <ms> ms"), as "step ms, ...".
std::string StepsOf(const std::string& err) {
    std::string steps;
    size_t at = 0;
    const std::string key = "upbounce: timing ";
    while ((at = err.find(key, at)) != std::string::npos) {
        const size_t end = err.find('\n', at);
        std::string line =
            err.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
        if (!steps.empty()) steps += ", ";
        steps += line;
        at = end == std::string::npos ? err.size() : end;
    }
    return steps;
}

/// The peer's runs and ours taken turn about (so a busy moment of the machine falls on both), as medians: the
/// whole 60,000-frame run and the cost of a frame, each as how many times faster than the peer ours is.
void AddPeerRows(const Settings& s, const std::function<std::vector<std::string>(int)>& botRun,
                 std::vector<Row>& rows) {
    const auto peerRun = [&](int frames) {
        return std::vector<std::string>{"godot3-server", "--path", s.peer,
                                        "--fixed-fps",   "60",     "--frames=" + std::to_string(frames)};
    };
    std::vector<double> ours[2], theirs[2];
    bool ok = std::filesystem::exists(std::filesystem::path(s.peer) / "project.godot");
    (void)RunProcess(peerRun(kShortRun), {});  // warm-up, as for every figure
    for (int i = 0; ok && i < s.runs; ++i) {
        for (int which = 0; which < 2 && ok; ++which) {
            const int frames = which == 0 ? kShortRun : kLongRun;
            const ProcessRun a = RunProcess(botRun(frames), {});
            const ProcessRun b = RunProcess(peerRun(frames), {});
            ok = a.started && a.exitCode == 0 && b.started && b.exitCode == 0 &&
                 b.out.find("frames=" + std::to_string(frames)) != std::string::npos;
            ours[which].push_back(a.wallMs);
            theirs[which].push_back(b.wallMs);
        }
    }
    const std::string note = ok ? "" : "no godot3-server or no peer project at " + s.peer;
    const double oursShort = Median(ours[0]), theirsShort = Median(theirs[0]);
    const double oursFrameUs = (Median(ours[1]) - oursShort) * 1000.0 / (kLongRun - kShortRun);
    const double theirsFrameUs = (Median(theirs[1]) - theirsShort) * 1000.0 / (kLongRun - kShortRun);
    char detail[160];
    std::snprintf(detail, sizeof(detail), "%.3f s against %.3f s", oursShort / 1000.0, theirsShort / 1000.0);
    rows.push_back({"whole 60,000-frame run, times faster than the Godot 3 peer", ok ? theirsShort / oursShort : 0.0,
                    kPeerWholeRunGoal, "x", ok ? detail : note, !ok, true});
    std::snprintf(detail, sizeof(detail), "%.2f us against %.2f us", oursFrameUs, theirsFrameUs);
    rows.push_back({"per simulated frame ((600k - 60k) / 540k), times faster than the peer",
                    ok && oursFrameUs > 0.0 ? theirsFrameUs / oursFrameUs : 0.0, kPeerPerFrameGoal, "x",
                    ok ? detail : note, !ok || oursFrameUs <= 0.0, true});
}

/// The browser build's frame under node as a share of the native one: the same bot, seed and 600,000 frames
/// (long enough for node's compiler to have settled), each figure the game's own usPerFrame, turn about.
Row WebFrameRatio(const Settings& s, const std::function<std::vector<std::string>(int)>& botRun) {
    Row row{"browser build's frame under node / native (usPerFrame, 600,000 frames)", 0.0, 1.5, ""};
    const auto usPerFrame = [](const ProcessRun& run) {
        const nlohmann::json line = nlohmann::json::parse(run.out, nullptr, false);
        return run.exitCode == 0 && line.is_object() ? line.value("usPerFrame", -1.0) : -1.0;
    };
    // The loader reads its data file from the working folder, and this Emscripten's loader reaches for fetch()
    // when node has one, which cannot read files.
    const std::vector<std::string> nodeRun = {
        "env",        "-C",        s.web,   "node",     "--no-experimental-fetch", "upbounce.js",
        "--headless", "--endless", "--bot", "--frames", std::to_string(kLongRun),  "--seed",
        "1"};
    std::vector<double> native, node;
    for (int i = 0; i < s.runs; ++i) {
        const double a = usPerFrame(RunProcess(botRun(kLongRun), {}));
        const double b = usPerFrame(RunProcess(nodeRun, {}));
        if (a <= 0.0 || b <= 0.0) {
            row.missing = true;
            row.note = "node or the browser build at " + s.web + " did not run";
            return row;
        }
        native.push_back(a);
        node.push_back(b);
    }
    row.measured = Median(node) / Median(native);
    char detail[96];
    std::snprintf(detail, sizeof(detail), "%.2f us against %.2f us", Median(node), Median(native));
    row.note = detail;
    return row;
}

/// How many fdatasync/fsync calls the game's own thread makes in a bot run on a data folder a first run left
/// (so start-up creates no file), counted by strace; the store's worker makes its syncs on threads of its own.
Row GameThreadSyncs(const std::vector<std::string>& botArgv) {
    Row row{"fdatasync/fsync on the game's thread, 60,000-frame bot run", 0.0, 0.0, "calls"};
    (void)RunProcess(botArgv, {});  // the data folder's files exist from here on
    const std::string log = MakeDataDir("strace") + "/calls";
    std::vector<std::string> argv = {"strace", "-f", "-qq", "-e", "trace=execve,fsync,fdatasync", "-o", log};
    argv.insert(argv.end(), botArgv.begin(), botArgv.end());
    const ProcessRun run = RunProcess(argv, {});
    std::ifstream in(log);
    if (!run.started || run.exitCode != 0 || !in) {
        row.missing = true;
        row.note = "strace did not run";
        return row;
    }
    // With -f every line starts with the thread's id; the first line is the game's execve, on its main thread.
    std::string first, line;
    int syncs = 0;
    while (std::getline(in, line)) {
        const std::string tid = line.substr(0, line.find(' '));
        if (first.empty()) first = tid;
        if (line.find("sync(") != std::string::npos && tid == first) ++syncs;  // fsync( and fdatasync(
    }
    row.measured = syncs;
    std::filesystem::remove_all(std::filesystem::path(log).parent_path());
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--bench" && i + 1 < argc) {
            s.bench = argv[++i];
        } else if (a == "--game" && i + 1 < argc) {
            s.game = argv[++i];
        } else if (a == "--runs" && i + 1 < argc) {
            s.runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--web" && i + 1 < argc) {
            s.web = argv[++i];
        } else if (a == "--no-window") {
            s.window = false;
        } else {
            std::fprintf(
                stderr,
                "usage: upbounce-benchreport [--bench PATH] [--game PATH] [--web DIR] [--runs N] [--no-window]\n");
            return 2;
        }
    }
    std::vector<Row> rows;
    const auto bench = RunBenchmarks(s);
    const auto time = [&](const char* name) -> const BenchResult* {
        const auto it = bench.find(name);
        return it == bench.end() ? nullptr : &it->second;
    };
    const auto addBench = [&](const char* name, double goal) {
        const BenchResult* r = time(name);
        rows.push_back({name, r ? r->us : 0.0, goal, "us", r ? "" : "benchmark missing", r == nullptr});
    };
    addBench("BM_EndlessFrameStart", 10.0);
    const BenchResult* endlessStart = time("BM_EndlessFrameStart");
    const bool startCounted = endlessStart != nullptr && endlessStart->counters.count("allocsPerFrame") > 0;
    rows.push_back({"allocations per frame (BM_EndlessFrameStart)",
                    startCounted ? endlessStart->counters.at("allocsPerFrame") : 0.0, 0.0, "allocs",
                    startCounted ? "" : "not counted", !startCounted});
    if (const BenchResult* start = time("BM_EndlessFrameStart"), *high = time("BM_EndlessFrameAt2000m");
        start && high && start->us > 0.0) {
        rows.push_back({"endless at 2,000 m / at start", high->us / start->us, 1.2, ""});
    }
    addBench("BM_GameplayFrame60Blocks", 2.0);
    const BenchResult* steady = time("BM_SteadyFrame200Sprites");
    const bool counted = steady != nullptr && steady->counters.count("allocsPerFrame") > 0;
    rows.push_back({"allocations per steady frame (BM_SteadyFrame200Sprites)",
                    counted ? steady->counters.at("allocsPerFrame") : 0.0, 0.0, "allocs", counted ? "" : "not counted",
                    !counted});

    // The solver on the whole catalogue, every level with all its stars, one after the other.
    const BenchResult* solved = time("BM_SolveAllLevels");
    const auto counter = [&](const char* key) {
        return solved != nullptr && solved->counters.count(key) > 0 ? solved->counters.at(key) : 0.0;
    };
    const int levelsFound = static_cast<int>(counter("found"));
    const std::string foundNote = levelsFound == 30 ? "" : "found " + std::to_string(levelsFound) + " of 30";
    rows.push_back({"solver: all 30 levels with every star (BM_SolveAllLevels)", solved ? solved->us / 1e6 : 0.0,
                    kSolveAllGoalS, "s", solved ? foundNote : "benchmark missing", solved == nullptr});
    rows.push_back({"solver: states explored per second (BM_SolveAllLevels)", counter("states/s"),
                    kSolverStatesPerSecondGoal, "states/s", "", solved == nullptr, true});

    const std::string botDir = MakeDataDir("bot");
    const auto botRun = [&](int frames) {
        return std::vector<std::string>{
            s.game,   "--headless", "--endless",  "--bot", "--frames", std::to_string(frames),
            "--seed", "1",          "--data-dir", botDir};
    };
    const Whole bot = Measure(botRun(kShortRun), s.runs);
    // The game's own figure for the time spent in its ticks, the median over the runs.
    std::vector<double> perFrame;
    for (const std::string& out : bot.outs) {
        const nlohmann::json line = nlohmann::json::parse(out, nullptr, false);
        if (line.is_object() && line.contains("usPerFrame")) perFrame.push_back(line.value("usPerFrame", 0.0));
    }
    const double usPerFrame = perFrame.empty() ? -1.0 : Median(perFrame);
    rows.push_back({"bot run usPerFrame (60,000 frames)", usPerFrame, 0.5, "us", "", !bot.ok || usPerFrame < 0.0});
    rows.push_back({"whole 60,000-frame bot run, wall", bot.wallMs / 1000.0, 0.05, "s", "", !bot.ok});
    AddPeerRows(s, botRun, rows);
    rows.push_back(GameThreadSyncs(botRun(kShortRun)));
    if (!s.web.empty()) rows.push_back(WebFrameRatio(s, botRun));

    const std::string startDir = MakeDataDir("start");
    const Whole start = Measure({s.game, "--headless", "--frames", "1", "--data-dir", startDir}, s.runs * 3);
    rows.push_back({"start-up + 1 headless frame, wall", start.wallMs, 30.0, "ms", "", !start.ok});
    rows.push_back({"start-up + 1 headless frame, peak RSS", start.peakMiB, 18.0, "MiB", "", !start.ok});
    // The same with the frame drawn and written out: SDL is loaded, the software rasteriser fills it.
    const std::string shot = startDir + "/frame.png";
    const Whole drawn =
        Measure({s.game, "--headless", "--frames", "1", "--screenshot", shot, "--data-dir", startDir}, s.runs);

    std::string windowSteps;
    const char* display = std::getenv("DISPLAY");
    if (s.window && display != nullptr && *display != '\0') {
        const std::string windowDir = MakeDataDir("window");
        const Whole window = Measure({s.game, "--frames", "1", "--timings", "--data-dir", windowDir}, s.runs,
                                     "upbounce: timing first-frame");
        rows.push_back({"window start to first drawn frame (--frames 1)", window.markerMs, 300.0, "ms", "",
                        !window.ok || window.markerMs < 0.0});
        rows.push_back({"window --frames 1, whole process", window.wallMs, 300.0, "ms", "includes closing"});
        windowSteps = StepsOf(window.last.err);
        std::filesystem::remove_all(windowDir);
    } else {
        rows.push_back({"window start to first drawn frame (--frames 1)", 0.0, 300.0, "ms", "no DISPLAY", true});
    }
    std::filesystem::remove_all(botDir);
    std::filesystem::remove_all(startDir);

    PrintTable(rows);
    std::printf(
        "\nMedians of %d runs (the start-up figure of %d) after one warm-up run each; peak RSS is the "
        "kernel's count for the child process.\n",
        s.runs, s.runs * 3);
    if (drawn.ok) {
        std::printf("Start-up + 1 headless frame drawn and written as a PNG (loads SDL): %.1f ms, %.1f MiB.\n",
                    drawn.wallMs, drawn.peakMiB);
    }
    if (!windowSteps.empty()) std::printf("Window start-up steps, after main began: %s.\n", windowSteps.c_str());
    for (const char* name :
         {"BM_EndlessFrameStart", "BM_EndlessFrameAt2000m", "BM_GameplayFrame60Blocks",
          "BM_EndlessFrameStartRasterised", "BM_Frame500Colliders", "BM_TriggerPass500", "BM_Instantiate20"}) {
        if (const BenchResult* r = time(name)) std::printf("%s: %.2f us\n", name, r->us);
    }
    return 0;
}
