// Automation lines on the real game: each line of the input goes to the driver, which answers every one with a
// JSON object saying ok or not and never brings the game down. Screenshots (which write where a line says) and
// long steps (which only cost time) are left out; the game is started afresh now and then.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"

namespace {

constexpr int kMaxFramesPerLine = 30;
constexpr int kInputsPerGame = 400;

struct Game {
    engine::MemorySettingsStore settings;
    engine::Engine engine;
    backends::HeadlessRenderer renderer{270, 480};
    app::Driver driver{engine, renderer, settings, [] { return game::DescribeGameState(); }};

    Game() {
        engine.SetSettings(&settings);
        game::SetUpGame(engine, {.adsOffline = true});
    }
    ~Game() { engine.ui().SetMeasureRenderer(nullptr); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
};

bool Wanted(std::string_view line) {
    const auto cmd = nlohmann::json::parse(line, nullptr, false);
    if (!cmd.is_object() || !cmd.contains("cmd")) return true;
    if (cmd["cmd"] == "screenshot") return false;
    if (cmd["cmd"] == "step" && cmd.contains("frames") && cmd["frames"].is_number()) {
        return !(cmd["frames"].get<double>() > kMaxFramesPerLine);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last game is left standing at exit: the game's per-thread state is gone by the time statics are
    // destroyed, so a game may only be taken down while its thread runs (as the program does before main returns).
    static Game* game = nullptr;
    static int inputs = 0;
    if (game == nullptr || ++inputs % kInputsPerGame == 0) {
        delete game;
        game = new Game();
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int lines = 0; start <= input.size() && lines < 16; ++lines) {
        const size_t end = input.find('\n', start);
        const std::string_view line =
            input.substr(start, end == std::string_view::npos ? input.size() - start : end - start);
        start = end == std::string_view::npos ? input.size() + 1 : end + 1;
        if (!Wanted(line)) continue;
        const std::string reply = game->driver.HandleLine(line);
        const auto answer = nlohmann::json::parse(reply, nullptr, false);
        if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) __builtin_trap();
        if (answer["ok"] == false && !(answer.contains("error") && answer["error"].is_string())) __builtin_trap();
    }
    return 0;
}
