// upbounce-crash-test UPBOUNCE [KILLS] [SEED]
//
// Plays the game through its driver (the menu's sound switches, then level 1 won with its recorded trace, which
// stores the stars and unlocks level 2) and kills the process with SIGKILL at random moments, most of them while
// a command that saves is running. After each kill it opens the settings file as the next start would and
// checks that every key holds its value from before that command or from after it, never a third one nor a
// damaged file, then starts the game again on the folder. A first run without kills records the commands, the
// values after each and how long each took. Exits with 1 on any violation.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/SqliteSettingsStore.h"
#include "tests/crash/DriverProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Snapshot = std::map<std::string, Json>;
using Clock = std::chrono::steady_clock;
using crashtest::DriverProcess;

constexpr std::chrono::seconds kReplyTimeout{60};
constexpr int kNoCommand = -1;  // a kill while the game starts, before it reads any command

struct Command {
    std::string line;
    Snapshot after;  // every stored key once the command was answered
    double seconds = 0.0;
};

struct Reference {
    double startSeconds = 0.0;  // from the start of the process to its first answer
    Snapshot start;             // what the game stored while starting
    std::vector<Command> commands;
};

std::vector<std::string> GameArgs(const fs::path& dataDir) {
    return {"--driver", "--data-dir", dataDir.string(), "--seed", "7", "--ads", "offline"};
}

Snapshot SnapshotOf(const Json& settingsReply) {
    Snapshot values;
    for (const auto& [key, value] : settingsReply.at("settings").items()) values[key] = value;
    return values;
}

/// The recording run: each command is sent, answered, and followed by a look at the stored values.
class Recorder {
public:
    Recorder(DriverProcess& game, Reference& reference) : game_(game), reference_(reference) {}

    Json Do(const Json& cmd) {
        const std::string line = cmd.dump();
        const auto begin = Clock::now();
        const auto reply = game_.Ask(line, kReplyTimeout);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        if (!reply) throw std::runtime_error("no answer to " + line);
        reference_.commands.push_back({line, Look(), seconds});
        return Json::parse(*reply);
    }
    Snapshot Look() {
        const auto reply = game_.Ask(R"({"cmd":"settings"})", kReplyTimeout);
        if (!reply) throw std::runtime_error("no answer to settings");
        const Json settings = Json::parse(*reply);
        if (!settings.at("unsaved").empty()) throw std::runtime_error("the reference run could not save: " + *reply);
        return SnapshotOf(settings);
    }
    Json Step(int frames) { return Do({{"cmd", "step"}, {"frames", frames}}); }
    template <class Done>
    void StepUntil(Done done, int limit, const char* what) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return;
            Step(1);
        }
        if (!done()) throw std::runtime_error(std::string("never reached: ") + what);
    }
    int Scene() { return Do({{"cmd", "state"}}).at("scene").get<int>(); }

private:
    DriverProcess& game_;
    Reference& reference_;
};

Reference Record(const std::string& binary, const fs::path& dataDir, const fs::path& sourceDir) {
    fs::remove_all(dataDir);
    Reference reference;
    const auto begin = Clock::now();
    DriverProcess game(binary, GameArgs(dataDir));
    Recorder run(game, reference);
    reference.start = run.Look();
    reference.startSeconds = std::chrono::duration<double>(Clock::now() - begin).count();

    run.StepUntil([&] { return run.Scene() == 1; }, 600, "the menu");
    run.Step(30);  // the scene loader's cover fades out
    run.Do({{"cmd", "click"}, {"target", "MenuCanvas/BtnSound"}});
    run.Do({{"cmd", "click"}, {"target", "MenuCanvas/BtnMusic"}});
    run.Do({{"cmd", "click"}, {"target", "MenuCanvas/BtnPlay"}});
    run.Step(20);
    run.Do({{"cmd", "seed"}, {"value", 1}});
    run.Do({{"cmd", "click"}, {"target", "Level1"}});
    run.StepUntil(
        [&] {
            const Json body = run.Do({{"cmd", "find"}, {"target", "Player"}});
            return run.Scene() == 2 && body.value("activeInHierarchy", false);
        },
        600, "level 1 in play");

    std::ifstream traceFile(sourceDir / "assets" / "levels" / "level_01.trace.json");
    const Json trace = Json::parse(traceFile);
    const Json& events = trace.at("events");
    size_t next = 0;
    for (int frame = 1; frame <= trace.at("frames").get<int>(); ++frame) {
        for (; next < events.size() && events[next].at("frame").get<int>() <= frame; ++next) {
            const bool down = events[next].at("down").get<bool>();
            const std::string target =
                events[next].at("button") == "left" ? "GameplayUI/BtnLeft" : "GameplayUI/BtnRight";
            run.Do({{"cmd", down ? "press" : "release"}, {"target", target}});
        }
        run.Step(1);
    }
    run.StepUntil(
        [&] {
            const Json state = run.Do({{"cmd", "state"}});
            for (const auto& popup : state.at("popups")) {
                if (popup == "PopupPlayPassNormalMode") return true;
            }
            return false;
        },
        300, "the level-pass popup");
    run.Step(120);
    run.Do({{"cmd", "click"}, {"target", "PopupPlayPassNormalMode/Content/BtnHome"}});
    run.StepUntil([&] { return run.Scene() == 1; }, 600, "the menu again");

    const Snapshot& last = reference.commands.back().after;
    const auto normal = last.find("KEY_NORMAL_LEVEL_DATA");
    if (normal == last.end() || normal->second != R"({"listLevelStar":[3,0]})") {
        throw std::runtime_error("the recorded play no longer wins level 1 with three stars");
    }
    game.Send(R"({"cmd":"quit"})");
    game.Finish();
    return reference;
}

std::string Show(const std::optional<Json>& value) {
    return value ? value->dump() : "(none)";
}

std::optional<Json> ValueIn(const Snapshot& snapshot, const std::string& key) {
    const auto it = snapshot.find(key);
    return it == snapshot.end() ? std::nullopt : std::optional<Json>(it->second);
}

/// What the store holds once it is opened after the kill, as the next start opens it.
Snapshot Reopen(const fs::path& file, std::vector<std::string>& problems) {
    const engine::SqliteSettingsStore store(file, [](const std::string&) {});
    if (store.Recovered()) problems.push_back("the settings file was damaged: " + store.LastError());
    if (!store.IsPersistent()) problems.push_back("the settings file cannot be opened: " + store.LastError());
    Snapshot values;
    for (const engine::SettingEntry& entry : store.Entries()) {
        values[entry.key] = entry.kind == engine::SettingKind::Int ? Json(entry.intValue) : Json(entry.stringValue);
    }
    return values;
}

enum class Landed { Before, After, Between };

/// One kill during command `at` (or while starting) after `delay`; the problems found are appended.
Landed KillAndCheck(const std::string& binary, const Reference& reference, int at, std::chrono::microseconds delay,
                    const fs::path& dataDir, std::vector<std::string>& problems) {
    fs::remove_all(dataDir);
    const Snapshot empty;
    const Snapshot& before = at == kNoCommand ? empty
                             : at == 0        ? reference.start
                                              : reference.commands[static_cast<size_t>(at) - 1].after;
    const Snapshot& after = at == kNoCommand ? reference.start : reference.commands[static_cast<size_t>(at)].after;
    const std::string where = at == kNoCommand ? "while starting" : "during " + reference.commands[at].line;
    {
        DriverProcess game(binary, GameArgs(dataDir));
        for (int i = 0; i < at; ++i) {
            if (!game.Ask(reference.commands[static_cast<size_t>(i)].line, kReplyTimeout)) {
                problems.push_back("the game stopped answering at " + reference.commands[i].line);
                return Landed::Between;
            }
        }
        if (at != kNoCommand) game.Send(reference.commands[static_cast<size_t>(at)].line);
        std::this_thread::sleep_for(delay);
        game.KillNow();
    }
    std::vector<std::string> found;
    const Snapshot now = Reopen(dataDir / "settings.db", found);
    std::map<std::string, bool> keys;
    for (const Snapshot* s : {&before, &after, &now}) {
        for (const auto& [key, value] : *s) keys[key] = true;
    }
    for (const auto& [key, unused] : keys) {
        const auto value = ValueIn(now, key);
        if (value != ValueIn(before, key) && value != ValueIn(after, key)) {
            found.push_back(key + " holds " + Show(value) + ", neither its old " + Show(ValueIn(before, key)) +
                            " nor its new " + Show(ValueIn(after, key)));
        }
    }
    DriverProcess again(binary, GameArgs(dataDir));
    const auto reply = again.Ask(R"({"cmd":"settings"})", kReplyTimeout);
    if (!reply || !Json::parse(*reply).value("ok", false) || !Json::parse(*reply).at("unsaved").empty()) {
        found.push_back("the game does not start again well: " + reply.value_or("(no answer)"));
    }
    again.Send(R"({"cmd":"quit"})");
    again.Finish();
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
            found.push_back("a damaged file was set aside: " + entry.path().filename().string());
        }
    }
    for (const std::string& problem : found) problems.push_back("kill " + where + ": " + problem);
    if (!found.empty()) return Landed::Between;
    return now == before ? Landed::Before : Landed::After;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: upbounce-crash-test UPBOUNCE [KILLS] [SEED]\n";
        return 2;
    }
    const std::string binary = fs::absolute(argv[1]).string();
    const int kills = argc > 2 ? std::atoi(argv[2]) : 60;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1u;
    const fs::path work = fs::temp_directory_path() / ("upbounce-crash-" + std::to_string(::getpid()));
    const auto begin = Clock::now();
    try {
        const Reference reference = Record(binary, work / "reference", UPBOUNCE_SOURCE_DIR);
        // Most kills go to the commands that save (and to the start, which saves the first record).
        std::vector<int> saving{kNoCommand};
        for (size_t i = 0; i < reference.commands.size(); ++i) {
            const Snapshot& previous = i == 0 ? reference.start : reference.commands[i - 1].after;
            if (reference.commands[i].after != previous) saving.push_back(static_cast<int>(i));
        }
        std::mt19937 random(seed);
        std::vector<std::string> problems;
        int before = 0;
        int after = 0;
        for (int kill = 0; kill < kills; ++kill) {
            int at = saving[static_cast<size_t>(kill) % saving.size()];
            if (kill % 5 == 4) at = static_cast<int>(random() % reference.commands.size());  // anywhere at all
            const double seconds =
                at == kNoCommand ? reference.startSeconds : reference.commands[static_cast<size_t>(at)].seconds;
            // Up to a bit longer than the command took, so kills fall before, inside and after its write.
            std::uniform_real_distribution<double> fraction(0.0, 1.3);
            const auto delay = std::chrono::microseconds(static_cast<int64_t>(seconds * fraction(random) * 1e6));
            const Landed landed = KillAndCheck(binary, reference, at, delay, work / "trial", problems);
            before += landed == Landed::Before ? 1 : 0;
            after += landed == Landed::After ? 1 : 0;
        }
        fs::remove_all(work);
        const double total = std::chrono::duration<double>(Clock::now() - begin).count();
        for (const std::string& problem : problems) std::cerr << "crash-test: " << problem << "\n";
        std::cout << "crash-test: " << kills << " kills (seed " << seed << ") over " << reference.commands.size()
                  << " commands, " << saving.size() - 1 << " of them saving; " << before << " left the old values, "
                  << after << " the new ones, " << problems.size() << " problems; " << total << " s\n";
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        fs::remove_all(work);
        std::cerr << "crash-test: " << e.what() << "\n";
        return 1;
    }
}
