// The game on a web page: the saves live in the browser's IndexedDB, the frames come from the
// page's animation frames. Built only for the browser.

#include <emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Driver.h"
#include "app/GameSession.h"
#include "app/Runners.h"
#include "app/WindowGame.h"
#include "engine/log/Log.h"
#include "game/GameSetup.h"

// Mounts the browser's lasting storage on the data folder and reads it in; calls
// upbounce_saves_loaded when done. Copies go back after every settings write and when the page
// is hidden, one copy at a time; a write asked for during a copy starts another once it ends.
// IndexedDB is asynchronous, so a page that goes away while a copy runs (a quick reload after a
// win) would lose the writes not yet in it: when the page is hidden with writes not yet copied,
// the whole folder is also put in localStorage, which writes at once, and the next visit takes
// it before it starts. A finished copy with nothing left to copy drops that spare.
EM_JS(void, UpbounceMountSaves, (const char* folder), {
    const path = UTF8ToString(folder);
    const spareKey = "upbounce-unsaved:" + path;
    // asked counts the writes asked for, kept those a finished copy holds. holdCopies (for the
    // browser checks) keeps every copy from ending, as a very slow storage would.
    const saves =
        {busy : false, asked : 0, kept : 0, failed : false, holdCopies : false, held : [], spareKey : spareKey};

    function filesOf(dir, prefix, out) {
        for (const name of FS.readdir(dir)) {
            if (name == "." || name == "..") continue;
            const full = dir + "/" + name;
            const mode = FS.stat(full).mode;
            if (FS.isDir(mode))
                filesOf(full, prefix + name + "/", out);
            else if (FS.isFile(mode))
                out[prefix + name] = full;
        }
        return out;
    }
    function toBase64(bytes) {
        let text = "";
        for (let at = 0; at < bytes.length; at += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
        }
        return btoa(text);
    }
    function fromBase64(text) {
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return bytes;
    }
    // Puts the folder as it is now in localStorage; false when the browser refused it.
    function keepSpare() {
        try {
            const files = {};
            const found = filesOf(path, "", {});
            for (const name in found) files[name] = toBase64(FS.readFile(found[name]));
            localStorage.setItem(spareKey, JSON.stringify({version : 1, files : files}));
            return true;
        } catch (e) {
            console.warn("upbounce: the last progress could not be kept for the next visit (" + e + ")");
            return false;
        }
    }
    function dropSpare() {
        try {
            localStorage.removeItem(spareKey);
        } catch (e) {
        }
    }
    // Makes the folder what the spare holds (files it does not hold go: a leftover journal beside
    // a newer database would undo it); true when there was one.
    function takeSpare() {
        let spare = null;
        try {
            const text = localStorage.getItem(spareKey);
            if (text == null) return false;
            spare = JSON.parse(text);
        } catch (e) {
            console.warn("upbounce: the progress kept at the last visit's end is unreadable (" + e + ")");
            return false;
        }
        if (!spare || spare.version != 1 || typeof spare.files != "object" || spare.files == null) return false;
        try {
            const decoded = {};
            for (const name in spare.files) {
                if (!name.split("/").every(function(part) { return part != "" && part != "." && part != ".."; }))
                    return false;
                decoded[name] = fromBase64(spare.files[name]);
            }
            const found = filesOf(path, "", {});
            for (const name in found) {
                if (!(name in decoded)) FS.unlink(found[name]);
            }
            for (const name in decoded) {
                const full = path + "/" + name;
                FS.mkdirTree(full.substring(0, full.lastIndexOf("/")));
                FS.writeFile(full, decoded[name]);
            }
            return true;
        } catch (e) {
            console.warn("upbounce: the progress kept at the last visit's end could not be restored (" + e + ")");
            return false;
        }
    }

    function copy() {
        saves.busy = true;
        const upTo = saves.asked;
        FS.syncfs(
            false, function(err) {
                const end = function() {
                    saves.busy = false;
                    if (err) {
                        if (!saves.failed) {
                            saves.failed = true;
                            console.warn("upbounce: progress could not be saved in this browser (" + err + ")");
                            if (Module.upbounceNotice)
                                Module.upbounceNotice("Progress cannot be saved in this browser.");
                        }
                    } else {
                        saves.kept = upTo;
                        if (saves.kept == saves.asked) dropSpare();
                    }
                    if (saves.asked > upTo) copy();
                };
                if (saves.holdCopies)
                    saves.held.push(end);
                else
                    end();
            });
    }
    saves.flush = function() {
        saves.asked += 1;
        if (!saves.busy) copy();
    };
    saves.pending = function() {
        return saves.kept < saves.asked;
    };
    // Lets the held copies end (browser checks).
    saves.release = function() {
        saves.holdCopies = false;
        const ends = saves.held;
        saves.held = [];
        for (const end of ends) end();
    };
    // Writes asked for and not yet copied go to the spare; a copy then takes whatever else changed
    // (it asks for nothing itself, or the next hide would find it pending).
    function leaving() {
        if (saves.pending()) keepSpare();
        if (!saves.busy) copy();
    }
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
            if (document.visibilityState == "hidden") leaving();
        });
    window.addEventListener("pagehide", leaving);
    FS.syncfs(
        true, function(err) {
            if (err) console.warn("upbounce: the saved progress could not be read (" + err + ")");
            const spared = takeSpare();
            if (spared) console.log("upbounce: took the progress kept at the last visit's end");
            Module._upbounce_saves_loaded(err && !spared ? 0 : 1);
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
    if (ok == 0) engine::log::Warn("settings", "playing without saved progress");
    // The page's cover with its loading bar has been up since the navigation: the loading scene waits
    // only for what is left of its time.
    browser->options.loadingShownSeconds = static_cast<float>(emscripten_get_now() / 1000.0);
    browser->session = std::make_unique<app::GameSession>(browser->options, [] { UpbounceFlushSaves(); });
    std::string error;
    // The page lets sound play only after the player's first touch, which opens the device
    // (upbounce_unlock_audio): opening it before would only lengthen the start.
    browser->window = app::WindowGame::Open(browser->options, browser->session->engine(),
                                            backends::SdlAudioOutput::Opening::OnUnlock, error);
    if (!browser->window) {
        engine::log::Error("window", "the game cannot be shown (", error, ")");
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

/// Called by the page at the player's first touch, inside its event: opens the sound device.
EMSCRIPTEN_KEEPALIVE void upbounce_unlock_audio() {
    app::BrowserGame* browser = app::Game().get();
    if (browser != nullptr && browser->window) browser->window->Audio().Unlock();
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
