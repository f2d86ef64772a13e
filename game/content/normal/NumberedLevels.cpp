/*
 * Makes one template per numbered level file, plus a config that lists them in file order and can
 * hash a level's blocks. Building a level looks up each block id of its file among the playable
 * blocks and instantiates the match under the level's root.
 */
#include "game/content/normal/NumberedLevels.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/content/base/Blocks.h"
#include "game/data/BlockContentHash.h"
#include "game/data/BuildingBlockId.h"
#include "game/data/Levels.h"
#include "game/gameplay/ListBlockConfig.h"

namespace game {

namespace {

// One template per level file; a template reads its file only when the level is built. Made once
// for every thread's game, as the level store is.
struct NumberedLevelTemplates {
    // Owns the templates that config points to, so both must live together. Each sits behind its
    // own pointer and keeps its address when the vector grows or is moved.
    std::vector<std::unique_ptr<engine::Template>> templates;
    LevelConfig config;
};

}  // namespace

const LevelConfig& NumberedLevels() {
    static const NumberedLevelTemplates levels = [] {
        NumberedLevelTemplates s;
        for (size_t i = 0; i < NumberedLevelCount(); ++i) {
            s.templates.push_back(
                std::make_unique<engine::Template>("Level_" + std::to_string(i + 1), [i](engine::GameObject& root) {
                    const ListBlockConfig& blocks = PlayableBlocks();
                    for (const LevelBlock& b : NumberedLevelFile(i).blocks) {
                        const engine::Template* tmpl = blocks.GetBlock(static_cast<BuildingBlockId>(b.id));
                        // An id without a template is skipped, and the rest of the level is still
                        // built.
                        if (!tmpl) continue;
                        engine::GameObject& block = root.engine().Instantiate(*tmpl, &root.transform());
                        const engine::Vector3 local = block.transform().LocalPosition();
                        // The file gives only x and y; z stays as the block's template set it.
                        block.transform().SetLocalPosition({b.pos.x, b.pos.y, local.z});
                    }
                }));
            s.config.listLevelPrefab.push_back(s.templates.back().get());
        }
        s.config.contentHashOf = [](int lvlId) {
            // Level ids count from 1 and files from 0: id 1 reads file 0, which is "Level_1".
            return BlockContentHash(NumberedLevelFile(static_cast<size_t>(lvlId - 1)).blocks);
        };
        return s;
    }();
    return levels.config;
}

}  // namespace game
