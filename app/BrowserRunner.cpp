// The game on a web page: the saves live in the browser's IndexedDB, the frames come from the
// page's animation frames. Built only for the browser.

#include <emscripten.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Driver.h"
#include "app/GameSession.h"
#include "app/Runners.h"
#include "app/WindowGame.h"
#include "game/GameSetup.h"

// Mounts the browser's lasting storage on the data folder and reads it in; calls
// upbounce_saves_loaded when done. Copies go back after every settings write and when the page
// is hidden, one copy at a time (a request during a copy runs once that copy is done).
EM_JS(void, UpbounceMountSaves, (const char* folder), {
    const path = UTF8ToString(folder);
    const saves = {busy : false, again : false, failed : false};
    saves.flush = function() {
        if (saves.busy) {
            saves.again = true;
            return;
        }
        saves.busy = true;
        FS.syncfs(
            false, function(err) {
                saves.busy = false;
                if (err && !saves.failed) {
                    saves.failed = true;
                    console.warn("upbounce: progress could not be saved in this browser (" + err + ")");
                    if (Module.upbounceNotice) Module.upbounceNotice("Progress cannot be saved in this browser.");
                }
                if (saves.again) {
                    saves.again = false;
                    saves.flush();
                }
            });
    };
    Module.upbounceSaves = saves;
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn("upbounce: no lasting storage for the saves (" + e + ")");
        Module._upbounce_saves_loaded(0);
        return;
    }
    document.addEventListener(
        "visibilitychange", function() {
            if (document.visibilityState == "hidden") saves.flush();
        });
    window.addEventListener(
        "pagehide", function() { saves.flush(); });
    FS.syncfs(
        true, function(err) {
            if (err) console.warn("upbounce: the saved progress could not be read (" + err + ")");
            Module._upbounce_saves_loaded(err ? 0 : 1);
        });
});

EM_JS(void, UpbounceFlushSaves, (), {
    if (Module.upbounceSaves) Module.upbounceSaves.flush();
});

EM_JS(void, UpbounceGameStarted, (), {
    Module.upbounceRunning = true;
    if (Module.upbounceStarted) Module.upbounceStarted();
});

EM_JS(void, UpbounceGameEnded, (), {
    Module.upbounceRunning = false;
    if (Module.upbounceEnded) Module.upbounceEnded();
});

namespace app {

namespace {

/// Everything the page's game needs between frames. It lives in a static: main has long returned
/// (and its stack been reused) by the time the frames run.
struct BrowserGame {
    Options options;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WindowGame> window;
    std::unique_ptr<Driver> driver;
    std::string reply;  // the last automation reply, read by the page before the next call
};

std::unique_ptr<BrowserGame>& Game() {
    static std::unique_ptr<BrowserGame> game;
    return game;
}

void RunOneFrame(void* /*unused*/) {
    BrowserGame* browser = Game().get();
    if (browser == nullptr || !browser->window) return;
    if (!browser->window->Loop().RunFrame()) {
        emscripten_cancel_main_loop();
        browser->driver.reset();
        browser->window.reset();
        browser->session.reset();
        UpbounceGameEnded();
    }
}

}  // namespace

int RunBrowser(const Options& options) {
    auto browser = std::make_unique<BrowserGame>();
    browser->options = options;
    Game() = std::move(browser);
    UpbounceMountSaves(options.dataDir.c_str());
    return 0;
}

}  // namespace app

extern "C" {

/// Called by the page once the saves are read (ok is 0 when they could not be): starts the game.
EMSCRIPTEN_KEEPALIVE void upbounce_saves_loaded(int ok) {
    app::BrowserGame* browser = app::Game().get();
    if (browser == nullptr || browser->session) return;
    if (ok == 0) std::cerr << "upbounce: playing without saved progress\n";
    browser->session = std::make_unique<app::GameSession>(browser->options, [] { UpbounceFlushSaves(); });
    std::string error;
    // The page has no threads of its own, so the sound device opens right away.
    browser->window = app::WindowGame::Open(browser->options, browser->session->engine(),
                                            backends::SdlAudioOutput::Opening::Now, error);
    if (!browser->window) {
        std::cerr << "upbounce: the game cannot be shown (" << error << ")\n";
        browser->session.reset();
        UpbounceGameEnded();
        return;
    }
    browser->driver =
        std::make_unique<app::Driver>(browser->session->engine(), browser->window->Window().Renderer(),
                                      browser->session->settings(), [] { return game::DescribeGameState(); });
    UpbounceFlushSaves();  // a fresh or recovered settings file is kept from the start
    emscripten_set_main_loop_arg(app::RunOneFrame, nullptr, 0, 0);
    UpbounceGameStarted();
}

/// Automation: while held, only granted ticks run (see FrameLoop::Hold).
EMSCRIPTEN_KEEPALIVE void upbounce_hold(int held) {
    app::BrowserGame* browser = app::Game().get();
    if (browser != nullptr && browser->window) browser->window->Loop().Hold(held != 0);
}

/// Automation: grants ticks to run while held.
EMSCRIPTEN_KEEPALIVE void upbounce_grant(int ticks) {
    app::BrowserGame* browser = app::Game().get();
    if (browser != nullptr && browser->window) browser->window->Loop().Grant(ticks);
}

/// Automation: granted ticks not yet run.
EMSCRIPTEN_KEEPALIVE int upbounce_granted() {
    app::BrowserGame* browser = app::Game().get();
    return browser != nullptr && browser->window ? browser->window->Loop().GrantedTicks() : 0;
}

/// Automation: the driver's read-only commands (state, find, tree, settings) and seed, as one JSON
/// line. Input goes through the page like a player's, so step, touch, press and click are refused.
EMSCRIPTEN_KEEPALIVE const char* upbounce_query(const char* line) {
    app::BrowserGame* browser = app::Game().get();
    if (browser == nullptr || !browser->driver) return R"({"ok":false,"error":"the game has not started"})";
    const auto cmd = nlohmann::json::parse(line, nullptr, false);
    std::string name;
    if (cmd.is_object() && cmd.contains("cmd") && cmd["cmd"].is_string()) name = cmd["cmd"].get<std::string>();
    if (name == "state" || name == "find" || name == "tree" || name == "settings" || name == "seed") {
        browser->reply = browser->driver->HandleLine(line);
    } else {
        browser->reply =
            R"({"ok":false,"error":"the page answers state, find, tree, settings and seed; play through the page"})";
    }
    return browser->reply.c_str();
}

}  // extern "C"
