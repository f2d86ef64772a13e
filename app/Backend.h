#pragma once

#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

namespace app {

/// What the program does through SDL: the window, the automation driver (it draws screenshots)
/// and headless screenshots. The program itself does not link SDL; this table comes from a module
/// next to it (libupbounce-sdl.so) that is loaded the first time one of these is asked for, so a
/// headless run starts without SDL and the many libraries SDL pulls in. Tests link it in directly.
struct Backend {
    /// Runs the game in a window until it is closed; returns the exit code.
    int (*runWindow)(const Options& options, engine::Engine& engine);
    /// Answers automation commands on stdin/stdout.
    int (*runDriver)(const Options& options, engine::Engine& engine, engine::SettingsStore& settings);
    /// Draws what the screen shows now into options.screenshot; returns the exit code.
    int (*saveScreenshot)(const Options& options, engine::Engine& engine);
};

/// The backend table, loaded on first use; null, with the reason in `error`, when it cannot be.
[[nodiscard]] const Backend* LoadBackend(std::string& error);

/// The table of the SDL code linked into this binary (defined where that code is built).
[[nodiscard]] const Backend& LinkedBackend();

}  // namespace app
