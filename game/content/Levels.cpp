#include "game/content/Levels.h"

#include <iostream>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "game/content/Blocks.h"
#include "game/content/EmbeddedLevels.h"
#include "game/data/BuildingBlockId.h"
#include "game/gameplay/ListBlockConfig.h"

namespace game {

UPB_JSON_RECORD(LevelBlock, id, pos)
UPB_JSON_RECORD(LevelFile, name, blocks)
UPB_JSON_RECORD(TraceEvent, frame, button, down)
UPB_JSON_RECORD(LevelTrace, level, stars, frames, events)

namespace {

constexpr int kBlockKinds = 15;

/// Level number of a file named level_NN.json or level_NN.trace.json, or 0.
int LevelNumberOf(std::string_view name, bool trace) {
    const std::string_view suffix = trace ? ".trace.json" : ".json";
    if (name.size() <= 6 + suffix.size() || name.substr(0, 6) != "level_") return 0;
    if (name.substr(name.size() - suffix.size()) != suffix) return 0;
    const std::string_view digits = name.substr(6, name.size() - 6 - suffix.size());
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

struct LevelStore {
    std::vector<LevelFile> files;
    std::vector<std::unique_ptr<engine::Template>> templates;
    LevelConfig config;
    std::map<int, LevelTrace> traces;
};

LevelStore& Store() {
    static LevelStore store = [] {
        LevelStore s;
        std::map<int, LevelFile> byNumber;
        for (const EmbeddedFile& f : EmbeddedLevelFiles()) {
            std::string error;
            if (const int n = LevelNumberOf(f.name, true); n > 0) {
                LevelTrace trace;
                if (engine::TryFromJsonText(f.text, trace, &error)) {
                    s.traces[n] = std::move(trace);
                } else {
                    std::cerr << "upbounce: trace " << f.name << " cannot be read: " << error << "\n";
                }
            } else if (const int m = LevelNumberOf(f.name, false); m > 0) {
                LevelFile level;
                if (ParseLevelFile(f.text, level, &error)) {
                    byNumber[m] = std::move(level);
                } else {
                    std::cerr << "upbounce: level " << f.name << " cannot be read: " << error << "\n";
                }
            }
        }
        // Levels are numbered without gaps: the catalogue stops at the first missing number.
        for (int n = 1; byNumber.count(n) > 0; ++n) s.files.push_back(std::move(byNumber[n]));
        for (size_t i = 0; i < s.files.size(); ++i) {
            const LevelFile* file = &s.files[i];
            s.templates.push_back(
                std::make_unique<engine::Template>("Level_" + std::to_string(i + 1), [file](engine::GameObject& root) {
                    const ListBlockConfig& blocks = PlayableBlocks();
                    for (const LevelBlock& b : file->blocks) {
                        const engine::Template* tmpl = blocks.GetBlock(static_cast<BuildingBlockId>(b.id));
                        if (!tmpl) continue;
                        engine::GameObject& block = root.engine().Instantiate(*tmpl, &root.transform());
                        const engine::Vector3 local = block.transform().LocalPosition();
                        block.transform().SetLocalPosition({b.pos.x, b.pos.y, local.z});
                    }
                }));
            s.config.listLevelPrefab.push_back(s.templates.back().get());
        }
        return s;
    }();
    return store;
}

}  // namespace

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

const LevelConfig& NumberedLevels() {
    return Store().config;
}

const std::vector<LevelFile>& NumberedLevelFiles() {
    return Store().files;
}

const LevelTrace* TraceOfLevel(int lvlId) {
    auto& traces = Store().traces;
    auto it = traces.find(lvlId);
    return it == traces.end() ? nullptr : &it->second;
}

}  // namespace game
