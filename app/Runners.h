#pragma once

#include "app/Options.h"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

namespace app {

// RunWindow, RunDriver and SaveScreenshot draw through SDL: the program reaches them through the
// backend module (app/Backend.h); only RunHeadless is part of the program itself. The browser
// build links everything in and starts through RunBrowser.

/// Runs the game in a window until it is closed; returns the exit code.
int RunWindow(const Options& options, engine::Engine& engine);
/// Runs fixed ticks back to back without a window, then writes the screenshot if asked.
int RunHeadless(const Options& options, engine::Engine& engine);
/// Answers automation commands on stdin/stdout.
int RunDriver(const Options& options, engine::Engine& engine, engine::SettingsStore& settings);
/// Draws what the screen shows now, off-screen, into options.screenshot; returns the exit code.
int SaveScreenshot(const Options& options, engine::Engine& engine);
#ifdef __EMSCRIPTEN__
/// In the browser: loads the saves from the page's lasting storage, then starts the game on the
/// page's frame loop. Returns at once; the game lives on after main has returned.
int RunBrowser(const Options& options);
#endif

}  // namespace app
