/*
 * Turns the embedded level and trace texts into data the game can use, once, on the first call to
 * any of the three public functions. Each readable level gets a template that places its blocks
 * and a hash of its contents, both at index number minus one. Traces are kept apart, by level
 * number. All three functions read the same static store and do not change it afterwards, so the
 * references and pointers they return stay valid.
 */
#include "game/content/Levels.h"

#include <cstring>
#include <iostream>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "game/content/Blocks.h"
#include "game/content/EmbeddedLevels.h"
#include "game/data/BuildingBlockId.h"
#include "game/data/ByteCoding.h"
#include "game/gameplay/ListBlockConfig.h"

namespace game {

namespace {

/// The CRC-32 of a level's blocks (kind and the bits of both coordinates, little-endian, in file order): a
/// moved, added or removed block gives another hash, a renamed level the same.
uint32_t ContentHash(const LevelFile& level) {
    // Each block adds 12 bytes: 4 for its kind and 4 for each coordinate, so a level of 3 blocks
    // is hashed over 36 bytes.
    bytecode::Writer bytes;
    for (const LevelBlock& b : level.blocks) {
        bytes.U32(static_cast<uint32_t>(b.id));
        for (const float v : {b.pos.x, b.pos.y}) {
            uint32_t bits = 0;
            // Copies the exact bits, so even the smallest change in a coordinate counts and
            // nothing is rounded.
            std::memcpy(&bits, &v, sizeof bits);
            bytes.U32(bits);
        }
    }
    return bytecode::Crc32(bytes.Bytes().data(), bytes.Bytes().size());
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
            if (const int n = LevelFileNumber(f.name, true); n > 0) {
                LevelTrace trace;
                if (ParseLevelTrace(f.text, trace, &error)) {
                    s.traces[n] = std::move(trace);
                } else {
                    std::cerr << "upbounce: trace " << f.name << " cannot be read: " << error << "\n";
                }
            } else if (const int m = LevelFileNumber(f.name, false); m > 0) {
                LevelFile level;
                if (ParseLevelFile(f.text, level, &error)) {
                    // If two files carry the same number, the later one replaces the earlier.
                    byNumber[m] = std::move(level);
                } else {
                    std::cerr << "upbounce: level " << f.name << " cannot be read: " << error << "\n";
                }
            }
        }
        // Levels are numbered without gaps: the catalogue stops at the first missing number.
        for (int n = 1; byNumber.count(n) > 0; ++n) s.files.push_back(std::move(byNumber[n]));
        // The file list must be complete before this loop, because each template keeps a pointer
        // to its element and a growing vector would move them.
        for (size_t i = 0; i < s.files.size(); ++i) {
            const LevelFile* file = &s.files[i];
            s.templates.push_back(
                std::make_unique<engine::Template>("Level_" + std::to_string(i + 1), [file](engine::GameObject& root) {
                    const ListBlockConfig& blocks = PlayableBlocks();
                    for (const LevelBlock& b : file->blocks) {
                        const engine::Template* tmpl = blocks.GetBlock(static_cast<BuildingBlockId>(b.id));
                        if (!tmpl) continue;
                        engine::GameObject& block = root.engine().Instantiate(*tmpl, &root.transform());
                        // A level file holds only x and y, so the depth comes from the block's own
                        // template.
                        const engine::Vector3 local = block.transform().LocalPosition();
                        block.transform().SetLocalPosition({b.pos.x, b.pos.y, local.z});
                    }
                }));
            s.config.listLevelPrefab.push_back(s.templates.back().get());
            s.config.listLevelHash.push_back(ContentHash(*file));
        }
        return s;
    }();
    return store;
}

}  // namespace

const LevelConfig& NumberedLevels() {
    return Store().config;
}

const std::vector<LevelFile>& NumberedLevelFiles() {
    return Store().files;
}

// Returns null for a level without a readable trace.
const LevelTrace* TraceOfLevel(int lvlId) {
    auto& traces = Store().traces;
    auto it = traces.find(lvlId);
    return it == traces.end() ? nullptr : &it->second;
}

}  // namespace game
