#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/Driver.h"
#include "app/GameSession.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/SqliteSettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/data/Levels.h"

namespace test {

/// Where a test's screenshot `file` goes: the build's screenshots folder, made when missing.
inline std::string ScreenshotPath(const std::string& file) {
    const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

/// One run of the program on a data folder, driven only through automation commands. A run
/// made after another on the same folder is the program started anew.
class ProgramRun {
public:
    using Json = nlohmann::ordered_json;

    /// Advertisements stay offline unless asked for: no interstitial covers a level and stops game time.
    /// configure (if set) changes the program's configuration before the game is set up.
    explicit ProgramRun(const std::filesystem::path& dataDir, bool adsOffline = true, int screenWidth = 540,
                        int screenHeight = 960, const std::function<void(game::GameConfig&)>& configure = {})
        : settings_(dataDir / "settings.db"),
          engine_(engine::EngineConfig{screenWidth, screenHeight}),
          renderer_(screenWidth, screenHeight) {
        game::ResetStaticState();
        engine_.SetSettings(&settings_);
        // The program's own configuration of the data folder (its shared-levels database among it).
        app::Options options;
        options.dataDir = dataDir.string();
        options.adsOffline = adsOffline;
        game::GameConfig config = app::MakeGameConfig(options);
        if (configure) configure(config);
        game::SetUpGame(engine_, config);
        driver_.SetPace([] { return game::TicksPerFrame(); });
    }
    ~ProgramRun() {
        engine_.ui().SetMeasureRenderer(nullptr);
        game::ResetStaticState();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    Json Send(const Json& cmd) { return Json::parse(driver_.HandleLine(cmd.dump())); }
    Json Step(int frames) { return Send({{"cmd", "step"}, {"frames", frames}}); }
    Json State() { return Send({{"cmd", "state"}}); }
    /// Clicks a UI object (press frame, lift frame); the reply's "ok" says whether it was there.
    Json Click(const std::string& target) { return Send({{"cmd", "click"}, {"target", target}}); }
    Json Find(const std::string& target) { return Send({{"cmd", "find"}, {"target", target}}); }
    /// A finger event at a screen point (pixels, origin bottom left), seen at the next step.
    Json Touch(const std::string& phase, float x, float y, int finger = 0) {
        return Send({{"cmd", "touch"}, {"phase", phase}, {"x", x}, {"y", y}, {"finger", finger}});
    }
    Json Shot(const std::string& path) { return Send({{"cmd", "screenshot"}, {"path", path}}); }
    [[nodiscard]] bool HasPopup(const std::string& name) {
        const Json state = State();
        for (const auto& p : state.at("popups")) {
            if (p == name) return true;
        }
        return false;
    }
    /// Whether the object at `target` exists and is active in the scene.
    [[nodiscard]] bool IsShown(const std::string& target) {
        const Json found = Find(target);
        return found["found"] == true && found["activeInHierarchy"] == true;
    }
    /// Steps one frame at a time, each after a millisecond of real time, until `done` holds: for work that
    /// answers from threads of its own (the database, the solver). False if it never does within `limit`.
    bool AwaitInRealTime(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Steps one frame at a time until `done` holds; false if it never does within `limit`.
    template <class F>
    bool StepUntil(F done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    /// Replays a numbered level's recorded trace on the steering buttons, each press or lift just
    /// before the frame it names; `onFrame` runs after every frame. False when a press failed.
    bool PlayTrace(const game::LevelTrace& trace, const std::function<void(int frame)>& onFrame = {}) {
        size_t next = 0;
        for (int frame = 1; frame <= trace.frames; ++frame) {
            while (next < trace.events.size() && trace.events[next].frame <= frame) {
                const game::TraceEvent& e = trace.events[next++];
                const std::string target = e.button == "left" ? "GameplayUI/BtnLeft" : "GameplayUI/BtnRight";
                const Json reply = Send({{"cmd", e.down ? "press" : "release"},
                                         {"target", target},
                                         {"finger", game::TraceFinger(e.button)}});
                if (reply.value("ok", false) != true) return false;
            }
            Step(1);
            if (onFrame) onFrame(frame);
        }
        return true;
    }
    [[nodiscard]] engine::Engine& Engine() { return engine_; }

private:
    engine::SqliteSettingsStore settings_;
    engine::Engine engine_;
    backends::HeadlessRenderer renderer_;
    app::Driver driver_{engine_, renderer_, settings_, [] { return game::DescribeGameState(); }};
};

}  // namespace test
