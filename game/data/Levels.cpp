#include "game/data/Levels.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/content/base/Blocks.h"
#include "game/data/BuildingBlockId.h"
#include "game/data/ByteCoding.h"
#include "game/data/EmbeddedLevels.h"
#include "game/gameplay/ListBlockConfig.h"

namespace game {

namespace {

/// The CRC-32 of a level's blocks (kind and the bits of both coordinates, little-endian, in file order): a
/// moved, added or removed block gives another hash, a renamed level the same.
uint32_t ContentHash(const LevelFile& level) {
    bytecode::Writer bytes;
    for (const LevelBlock& b : level.blocks) {
        bytes.U32(static_cast<uint32_t>(b.id));
        for (const float v : {b.pos.x, b.pos.y}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            bytes.U32(bits);
        }
    }
    return bytecode::Crc32(bytes.Bytes().data(), bytes.Bytes().size());
}

// Only the names of the compiled-in files are looked at up front: a level is parsed the first
// time it is built (or its file is asked for), a trace the first time it is asked for. The build
// has already read every one of them with the same reader (tools/levelcheck). The store is shared
// by every thread's game (a solver's, a server's), so reading one in takes the lock.
struct LevelStore {
    std::vector<const EmbeddedFile*> levelTexts;  // level 1, 2, ... without gaps
    std::vector<LevelFile> files;                 // files[i] is parsed once parsed[i] is set
    std::vector<bool> parsed;
    std::vector<std::unique_ptr<engine::Template>> templates;
    LevelConfig config;
    std::map<int, const EmbeddedFile*> traceTexts;
    std::map<int, LevelTrace> traces;  // the ones asked for and readable
};

LevelStore& Store();

std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

const LevelFile& FileOf(size_t index) {
    LevelStore& s = Store();
    const std::lock_guard lock(StoreMutex());
    if (!s.parsed[index]) {
        s.parsed[index] = true;
        std::string error;
        const EmbeddedFile& f = *s.levelTexts[index];
        if (!ParseLevelFile(f.text, s.files[index], &error)) {
            engine::log::Error("levels", "level ", f.name, " cannot be read: ", error);
        }
    }
    return s.files[index];
}

LevelStore& Store() {
    static LevelStore store = [] {
        LevelStore s;
        std::map<int, const EmbeddedFile*> byNumber;
        for (const EmbeddedFile& f : EmbeddedLevelFiles()) {
            if (const int n = LevelFileNumber(f.name, true); n > 0) {
                s.traceTexts[n] = &f;
            } else if (const int m = LevelFileNumber(f.name, false); m > 0) {
                byNumber[m] = &f;
            }
        }
        // Levels are numbered without gaps: the catalogue stops at the first missing number.
        for (int n = 1; byNumber.count(n) > 0; ++n) s.levelTexts.push_back(byNumber[n]);
        s.files.resize(s.levelTexts.size());
        s.parsed.assign(s.levelTexts.size(), false);
        for (size_t i = 0; i < s.levelTexts.size(); ++i) {
            s.templates.push_back(
                std::make_unique<engine::Template>("Level_" + std::to_string(i + 1), [i](engine::GameObject& root) {
                    const ListBlockConfig& blocks = PlayableBlocks();
                    for (const LevelBlock& b : FileOf(i).blocks) {
                        const engine::Template* tmpl = blocks.GetBlock(static_cast<BuildingBlockId>(b.id));
                        if (!tmpl) continue;
                        engine::GameObject& block = root.engine().Instantiate(*tmpl, &root.transform());
                        const engine::Vector3 local = block.transform().LocalPosition();
                        block.transform().SetLocalPosition({b.pos.x, b.pos.y, local.z});
                    }
                }));
            s.config.listLevelPrefab.push_back(s.templates.back().get());
        }
        s.config.contentHashOf = [](int lvlId) { return ContentHash(FileOf(static_cast<size_t>(lvlId - 1))); };
        return s;
    }();
    return store;
}

}  // namespace

const LevelConfig& NumberedLevels() {
    return Store().config;
}

const std::vector<LevelFile>& NumberedLevelFiles() {
    LevelStore& s = Store();
    for (size_t i = 0; i < s.files.size(); ++i) (void)FileOf(i);
    return s.files;
}

const LevelTrace* TraceOfLevel(int lvlId) {
    LevelStore& s = Store();
    const std::lock_guard lock(StoreMutex());
    if (auto it = s.traces.find(lvlId); it != s.traces.end()) return &it->second;
    const auto text = s.traceTexts.find(lvlId);
    if (text == s.traceTexts.end()) return nullptr;
    const EmbeddedFile& f = *text->second;
    s.traceTexts.erase(text);  // read once, whatever the outcome
    LevelTrace trace;
    std::string error;
    if (!ParseLevelTrace(f.text, trace, &error)) {
        engine::log::Error("levels", "trace ", f.name, " cannot be read: ", error);
        return nullptr;
    }
    return &(s.traces[lvlId] = std::move(trace));
}

}  // namespace game
