// Reading the numbered level files. Kept apart from the catalogue so that the build's level check
// (tools/levelcheck) reads them with exactly the code the game uses.
#include "engine/data/JsonRecord.h"
#include "game/data/Levels.h"

namespace game {

UPB_JSON_RECORD(LevelBlock, id, pos)
UPB_JSON_RECORD(LevelFile, name, blocks)
UPB_JSON_RECORD(TraceEvent, frame, button, down)
UPB_JSON_RECORD(LevelTrace, level, stars, frames, events)

namespace {

constexpr int kBlockKinds = 15;

}  // namespace

int LevelFileNumber(std::string_view name, bool trace) {
    const std::string_view suffix = trace ? ".trace.json" : ".json";
    if (name.size() <= 6 + suffix.size() || name.substr(0, 6) != "level_") return 0;
    if (name.substr(name.size() - suffix.size()) != suffix) return 0;
    const std::string_view digits = name.substr(6, name.size() - 6 - suffix.size());
    if (digits.size() > 6) return 0;  // no catalogue is that long, and the number cannot overflow
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool ParseLevelFile(std::string_view text, LevelFile& out, std::string* error) {
    LevelFile level;
    if (!engine::TryFromJsonText(text, level, error)) return false;
    for (const LevelBlock& b : level.blocks) {
        if (b.id < 0 || b.id >= kBlockKinds) {
            if (error) *error = "unknown block kind " + std::to_string(b.id);
            return false;
        }
    }
    out = std::move(level);
    return true;
}

bool ParseLevelTrace(std::string_view text, LevelTrace& out, std::string* error) {
    LevelTrace trace;
    if (!engine::TryFromJsonText(text, trace, error)) return false;
    out = std::move(trace);
    return true;
}

}  // namespace game
