#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/crash/DriverProcess.h"

// What the end-to-end roads of the sharing use: a real level-share server and real games, each a separate process,
// the games driven through their automation driver.
namespace onlineroad {

using Json = nlohmann::ordered_json;

inline constexpr int kMenu = 1;
inline constexpr int kGameplay = 2;

/// A program of the build.
[[nodiscard]] std::filesystem::path Binary(const char* name);

/// One run of the game: the real program in driver mode.
class Game {
public:
    /// A game with its data in dataDir, sharing through dbUrl; now sets the game's clock ("2031-05-01 10:00:00").
    Game(const std::filesystem::path& dataDir, const std::string& dbUrl, const std::string& now = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Json Send(const Json& cmd);
    Json Step(int frames) { return Send({{"cmd", "step"}, {"frames", frames}}); }
    Json Find(const std::string& target) { return Send({{"cmd", "find"}, {"target", target}}); }
    /// Clicks the target, then steps 10 frames.
    bool Click(const std::string& target);
    bool Shown(const std::string& target);
    Json State() { return Send({{"cmd", "state"}}); }
    bool HasPopup(const std::string& name);
    /// The stored value of a settings key, parsed; null when there is none.
    Json Setting(const std::string& key);
    /// Writes what the screen shows now into the build's screenshot folder, as name.
    bool Screenshot(const std::string& name);
    /// Steps a few frames at a time, in real time, until done holds (a minute at most).
    bool StepUntil(const std::function<bool()>& done);
    /// From the start to the game-modes popup on a tab.
    bool OpenTab(int tab);
    /// The names on the online cards in view, in order.
    std::vector<std::string> OnlineNames();
    /// The card number of the online level of a name, or 0.
    int OnlineCard(const std::string& name);

private:
    std::unique_ptr<crashtest::DriverProcess> process_;
};

/// A levelshare-server process on a port the system picks, over the SQLite store.
class ShareServer {
public:
    explicit ShareServer(const std::string& store);
    /// "http://127.0.0.1:PORT", empty when it did not start.
    [[nodiscard]] const std::string& Url() const { return url_; }
    void Kill() { process_.KillNow(); }

private:
    crashtest::DriverProcess process_;
    std::string url_;
};

/// A data folder under root with the stars that open every tab, a player name and, maybe, the player's levels.
std::filesystem::path Player(const std::filesystem::path& root, const std::string& name,
                             const std::string& customLevels = {});

}  // namespace onlineroad
