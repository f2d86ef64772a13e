#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/TraceEvent.h"

namespace game {

/// One block of a numbered level file: its kind and its position in the level.
struct LevelBlock {
    int id = 0;
    engine::Vector2 pos;
};

/// A numbered level as authored in assets/levels/level_NN.json.
struct LevelFile {
    std::string name;
    std::vector<LevelBlock> blocks;
};

/// An input trace that wins a level, as in assets/levels/level_NN.trace.json.
struct LevelTrace {
    int level = 0;
    int stars = 0;   ///< the stars the trace collects
    int frames = 0;  ///< frames the trace runs before the win is reported
    std::vector<TraceEvent> events;
};

/// How many numbered levels the program holds (levels 1 to n, without gaps).
[[nodiscard]] size_t NumberedLevelCount();
/// The file of numbered level index + 1, parsed the first time it is asked for (under a lock: every
/// thread's game shares the store); one that cannot be read is reported once and has no blocks.
[[nodiscard]] const LevelFile& NumberedLevelFile(size_t index);
/// The parsed level files, in level order (index 0 is level 1); a file that cannot be read is
/// reported once and reads as a level without blocks.
[[nodiscard]] const std::vector<LevelFile>& NumberedLevelFiles();
/// The recorded trace of a level (parsed on first ask), or null when it has none or it cannot be read.
[[nodiscard]] const LevelTrace* TraceOfLevel(int lvlId);
/// Parses a level file; false (with the reason) when it cannot be read.
bool ParseLevelFile(std::string_view text, LevelFile& out, std::string* error = nullptr);
/// Parses a trace file; false (with the reason) when it cannot be read.
bool ParseLevelTrace(std::string_view text, LevelTrace& out, std::string* error = nullptr);
/// The level number of a file named level_NN.json (or level_NN.trace.json when trace), or 0 for any other name.
[[nodiscard]] int LevelFileNumber(std::string_view name, bool trace);

}  // namespace game
