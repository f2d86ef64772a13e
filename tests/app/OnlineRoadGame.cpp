/*
 * Runs the game and the share server as child processes and talks to them in lines of text. What a
 * Game does or reports goes through Send, which writes one JSON command and blocks for one reply.
 * ShareServer learns its address from the server's first line. Player fills a data folder and has
 * to run before a Game starts on it.
 */
#include "tests/app/OnlineRoadGame.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/data/SqliteSettingsStore.h"

namespace onlineroad {

using namespace std::chrono_literals;

std::filesystem::path Binary(const char* name) {
    return std::filesystem::path(UPBOUNCE_BINARY_DIR) / name;
}

Game::Game(const std::filesystem::path& dataDir, const std::string& dbUrl, const std::string& now) {
    std::vector<std::string> args = {"--driver", "--data-dir", dataDir.string(), "--db", dbUrl, "--ads", "offline"};
    if (!now.empty()) args.insert(args.end(), {"--now", now});
    process_ = std::make_unique<crashtest::DriverProcess>(Binary("upbounce").string(), args);
}

// Asks for a clean quit and ignores the answer; a process that has already ended is left alone.
Game::~Game() {
    if (process_->Running()) {
        (void)process_->Ask(R"({"cmd":"quit"})", 10s);
        process_->Finish();
    }
}

// A process that gives no reply within 60 seconds yields an object with ok false, so Click returns
// false.
Json Game::Send(const Json& cmd) {
    const auto reply = process_->Ask(cmd.dump(), 60s);
    if (!reply) return Json{{"ok", false}, {"error", "no reply"}};
    return Json::parse(*reply);
}

// Steps even after a refused click; the result is that of the click alone.
bool Game::Click(const std::string& target) {
    const bool ok = Send({{"cmd", "click"}, {"target", target}})["ok"] == true;
    Step(10);
    return ok;
}

// An object can be found while it or a parent is inactive, so both answers are needed.
bool Game::Shown(const std::string& target) {
    const Json found = Find(target);
    return found["found"] == true && found["activeInHierarchy"] == true;
}

bool Game::HasPopup(const std::string& name) {
    const Json state = State();
    for (const auto& popup : state["popups"]) {
        if (popup == name) return true;
    }
    return false;
}

Json Game::Setting(const std::string& key) {
    const Json settings = Send({{"cmd", "settings"}})["settings"];
    // The store keeps each value as text that is itself JSON, hence the second parse.
    return settings.contains(key) ? Json::parse(settings[key].get<std::string>()) : Json();
}

bool Game::Screenshot(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    return Send({{"cmd", "screenshot"}, {"path", (folder / name).string()}})["ok"] == true;
}

// The limit is wall time, not frames, because the server's answers take real time. done is tested
// before the first step, so a condition that already holds costs no frames.
bool Game::StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step(5);
    }
    return true;
}

bool Game::OpenTab(int tab) {
    if (!StepUntil([&] { return State()["scene"] == kMenu; })) return false;
    Step(40);
    static const char* const kTabs[] = {"TabLevels", "TabMyLevels", "TabOnline", "TabEndless"};
    // Tabs count from 0, so 2 is TabOnline. The range is tested before kTabs is indexed, and the
    // chain stops at the first click that fails.
    return tab >= 0 && tab < 4 && Click("MenuCanvas/BtnPlay") && Click(kTabs[tab]);
}

std::vector<std::string> Game::OnlineNames() {
    std::vector<std::string> names;
    for (int k = 1; k <= 4; ++k) {
        // Cards are numbered from 1, and those not on show are left out.
        const Json name = Find("OnlineLevel" + std::to_string(k) + "/Card/TxtLvlName");
        if (name["found"] == true && name["activeInHierarchy"] == true) names.push_back(name["text"]);
    }
    return names;
}

int Game::OnlineCard(const std::string& name) {
    const auto names = OnlineNames();
    for (size_t k = 0; k < names.size(); ++k) {
        // With "Earlier" and "Sky Road" in view, "Sky Road" is at index 1 and gives card 2. This
        // relies on the shown cards running from 1 without a gap.
        if (names[k] == name) return static_cast<int>(k) + 1;
    }
    return 0;
}

ShareServer::ShareServer(const std::string& store)
    : process_(Binary("levelshare-server").string(), {"--port", "0", "--store", store}) {
    if (!process_.Running()) {
        ADD_FAILURE() << "the server did not start";
        return;
    }
    // Its first line names the address.
    const auto announce = process_.ReadLine(20s);
    const std::string prefix = "levelshare-server: serving ";
    // rfind from position 0 matches only at the start of the line. On failure url_ stays empty,
    // which callers test for.
    if (!announce || announce->rfind(prefix, 0) != 0) {
        ADD_FAILURE() << "the server printed no address: " << announce.value_or("");
        return;
    }
    // Takes the text from the end of the prefix, character 27, up to the next space.
    url_ = announce->substr(prefix.size(), announce->find(' ', prefix.size()) - prefix.size());
}

std::filesystem::path Player(const std::filesystem::path& root, const std::string& name,
                             const std::string& customLevels) {
    const std::filesystem::path dir = root / name;
    std::filesystem::create_directories(dir);
    // A local, so the database is closed before the caller starts a game on it.
    engine::SqliteSettingsStore store(dir / "settings.db");
    store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,3,0]})");
    store.SetString("KEY_USER_NAME", name);
    // With no levels the key is not written at all, and Setting gives null for it.
    if (!customLevels.empty()) store.SetString("KEY_CUSTOM_LEVEL_DATA", customLevels);
    return dir;
}

}  // namespace onlineroad
