#pragma once

#include <iosfwd>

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
/// Searches a level for a winning run (--solve) and writes one JSON line to `out` (why a level cannot be
/// read goes to `err`); 0 when a run is found, 1 when not, 2 when the level cannot be read.
int RunSolve(const Options& options, std::ostream& out, std::ostream& err);
/// Plays the replay file of the options on a game of its own (nothing of the player's data is read or
/// written) and prints one JSON line with its outcome; 0 when it is the outcome recorded in the file.
int RunReplay(const Options& options, std::ostream& out);
/// Writes a replay kept in the data folder to a file as its text form and prints one JSON line; 0 when
/// it was written.
int ExportReplay(const Options& options, std::ostream& out);
/// Writes the player's own level options.exportLevel (1-based, as listed) from the data folder to
/// options.exportLevelFile as the record --solve reads, and prints one JSON line; 0 when it was written, 1 with
/// the reason on `err` when there is no such level or the file cannot be written.
int ExportLevel(const Options& options, std::ostream& out, std::ostream& err);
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
