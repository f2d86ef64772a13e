// The command line's replays: --headless --replay FILE plays one and tells its outcome, --export-replay
// writes one the player's data keeps to a file.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runners.h"
#include "backends/headless/HeadlessAudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/data/SqliteSettingsStore.h"
#include "game/GameSetup.h"
#include "game/content/normal/NumberedLevels.h"
#include "game/endless/EndlessModeController.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/ReplayBook.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/normal/NormalModeController.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Counts twice: it caps the wait for the menu, and it is part of the limit on the ticks of the
// replay itself.
constexpr int kBootTicks = 1200;      // far more than the loading wait and a scene load take
constexpr int kTicksAfterEnd = 2400;  // the outcome is reported a second after the run ends

// Prints a failure as one JSON line and hands back exit code 1, so a caller can return the call
// itself. The refusal key is left out when no name is given, as for a file that cannot be read.
int Refuse(std::ostream& out, const std::string& error, const std::string& refusal = {}) {
    Json line{{"ok", false}};
    if (!refusal.empty()) line["refusal"] = refusal;
    line["error"] = error;
    out << line.dump() << std::endl;
    return 1;
}

// Shared by both commands, so their lines name the four outcome values alike; callers merge it
// into their own line with update().
Json OutcomeJson(const game::ReplayOutcome& o) {
    return Json{{"won", o.won}, {"stars", o.stars}, {"distance", o.distance}, {"ticks", o.ticks}};
}

/// The recording of the watched run once it has ended, or null while it plays.
const game::ReplayRecorder* EndedWatch(engine::Engine& engine, bool numbered, bool& begun) {
    // Watching() is false before the run starts as well as after it ends, so `begun` remembers
    // across calls that it was once true. The controller is looked up anew on each call and may be
    // null, for instance before its scene is up. The pointer handed back leads into that
    // controller, so it must be read before the engine ticks again.
    if (numbered) {
        game::NormalModeController* c = engine.FindComponent<game::NormalModeController>();
        begun = begun || (c && c->Watching());
        return begun && c && !c->Watching() && c->Recorder().Finished() ? &c->Recorder() : nullptr;
    }
    game::EndlessModeController* c = engine.FindComponent<game::EndlessModeController>();
    begun = begun || (c && c->Watching());
    return begun && c && !c->Watching() && c->Recorder().Finished() ? &c->Recorder() : nullptr;
}

}  // namespace

// Checks the replay first, then boots a separate game to the menu, starts the replay's mode and
// ticks until the watched run has ended. A run that ends differently from the recording still
// prints ok true, but returns 1.
int RunReplay(const Options& options, std::ostream& out) {
    std::ifstream file(options.replayFile, std::ios::binary);
    std::stringstream text;
    // Streaming an empty file inserts no characters and sets the fail bit, so an empty file is
    // reported as unreadable too.
    if (!file || !(text << file.rdbuf())) return Refuse(out, "cannot read '" + options.replayFile + "'");
    game::ReplayDecoded decoded = game::Replay::FromText(text.str());
    if (!decoded.replay) return Refuse(out, decoded.reason, std::string(game::RefusalName(decoded.refusal)));
    const game::Replay replay = std::move(*decoded.replay);
    const bool numbered = replay.identity.course == game::ReplayCourse::Numbered;
    if (numbered) {
        const int level = replay.identity.level;
        const auto expected = game::ReplayIdentity::Numbered(level, game::NumberedLevels().ContentHash(level));
        if (level > game::NumberedLevels().NLevels()) {
            return Refuse(out, "there is no " + replay.identity.Describe(),
                          std::string(game::RefusalName(game::ReplayRefusal::WrongCourse)));
        }
        // An empty answer means that the course matches. Endless replays skip this check.
        if (const std::string why = replay.CheckCourse(expected); !why.empty()) {
            return Refuse(out, why, std::string(game::RefusalName(game::ReplayRefusal::WrongCourse)));
        }
    }

    // A game of its own, on the screen the run was played on: nothing of the player's data is touched,
    // and no advertisement or sign-in comes between.
    game::ResetStaticState();
    // Both stores are declared before the engine, so they outlive it; the engine and the game's
    // configuration hold plain pointers to them.
    engine::MemorySettingsStore settings;
    engine::MemorySettingsStore scores;
    engine::EngineConfig config;
    config.screenWidth = replay.screenWidth;
    config.screenHeight = replay.screenHeight;
    engine::Engine engine(config);
    engine.SetSettings(&settings);
    backends::HeadlessAudioOutput audio;
    engine.audio().SetOutput(&audio);
    game::GameConfig gameConfig;
    gameConfig.adsOffline = true;
    gameConfig.signInRefused = true;
    gameConfig.scoreStore = &scores;
    game::SetUpGame(engine, gameConfig);
    // Ticks until the menu is the active scene, and gives up waiting after kBootTicks.
    for (int i = 0; i < kBootTicks && engine.ActiveScene() != static_cast<int>(game::SceneIdEnum::MENU); ++i) {
        engine.Tick();
    }
    // The replay and the level number are handed over through statics, so both are set before
    // StartGame.
    game::ReplayPlayback::Pending = replay;
    if (numbered) {
        game::NormalModeController::SelectedLvl = replay.identity.level;
        game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
    } else {
        game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
    }
    const game::ReplayRecorder* ended = nullptr;
    bool begun = false;
    // With 600 entries in replay.ticks the limit is 1200 + 600 + 2400 = 4200 ticks; a run that
    // never ends cannot hang the command.
    const int64_t limit = kBootTicks + static_cast<int64_t>(replay.ticks.size()) + kTicksAfterEnd;
    // The check comes before each tick, so no tick follows the one that ended the run and the
    // recorder can still be read below.
    for (int64_t i = 0; i < limit && !(ended = EndedWatch(engine, numbered, begun)); ++i) engine.Tick();
    int code = 1;
    if (!ended) {
        // The returned code is dropped because `code` is already 1; going on instead of returning
        // lets the clean-up below run.
        Refuse(out, "the replay did not come to an end");
    } else {
        const game::ReplayOutcome& played = ended->Result().outcome;
        Json line{{"ok", true}, {"course", replay.identity.Describe()}};
        line.update(OutcomeJson(played));
        const bool same = played == replay.outcome;
        line["asRecorded"] = same;
        // The recorded outcome is added only when it differs, so both can be compared in one line.
        if (!same) line["recorded"] = OutcomeJson(replay.outcome);
        out << line.dump() << std::endl;
        code = same ? 0 : 1;
    }
    // The audio output is declared after the engine and so destroyed before it; the engine must
    // not keep the pointer.
    engine.audio().SetOutput(nullptr);
    game::ResetStaticState();
    return code;
}

// Looks the replay up in the settings database by its key and copies the stored text out. Decoding
// serves to check it and to describe it in the printed line.
int ExportReplay(const Options& options, std::ostream& out) {
    const std::optional<std::string> key = game::ReplayBook::KeyNamed(options.exportWhich);
    if (!key) return Refuse(out, "no replay is named '" + options.exportWhich + "' (level-N, endless or daily)");
    const std::filesystem::path db = std::filesystem::path(options.dataDir) / "settings.db";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(db, ec)) return Refuse(out, "no saved data in '" + options.dataDir + "'");
    std::string text;
    {
        // The inner block closes the store as soon as the text is read.
        const engine::SqliteSettingsStore settings(db);
        text = settings.GetString(*key);
    }
    if (text.empty()) return Refuse(out, "no " + options.exportWhich + " replay is kept");
    // Decoded before the output file is opened, so a bad replay does not truncate a file already
    // there.
    const game::ReplayDecoded decoded = game::Replay::FromText(text);
    if (!decoded.replay)
        return Refuse(out, *key + ": " + decoded.reason, std::string(game::RefusalName(decoded.refusal)));
    std::ofstream file(options.exportFile, std::ios::binary | std::ios::trunc);
    file << text << '\n';
    // Closing flushes what is buffered, so the one test below catches a failed open, write or
    // flush.
    file.close();
    if (!file) return Refuse(out, "cannot write '" + options.exportFile + "'");
    Json line{{"ok", true},
              {"course", decoded.replay->identity.Describe()},
              {"path", options.exportFile},
              {"bytes", decoded.replay->Encode().size()}};
    line.update(OutcomeJson(decoded.replay->outcome));
    out << line.dump() << std::endl;
    return 0;
}

}  // namespace app
