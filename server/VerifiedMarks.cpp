/*
 * Goes through the values of a write and clears, in place, each verified mark whose proof does not
 * win its level. The depth of a value's path tells where its levels lie; GateRow treats each one
 * and asks ProofWins only when the mark is set. The caller must therefore store the values as they
 * are after the gate.
 */
#include "server/VerifiedMarks.h"

#include "engine/log/Log.h"
#include "game/data/CustomLevelDataItem.h"
#include "game/online/SharedLevelValidator.h"
#include "game/solver/LevelProof.h"
#include "server/ReplaySlots.h"

namespace levelshare {

namespace {

using engine::db::DbJson;

// Only the blocks are carried from the row into the level that the proof is played on.
bool ProofWins(const DbJson& row) {
    game::CustomLevelDataItem level;
    try {
        game::CustomLevelDataItem_Online online;
        FromJson(row, online);
        level.listBlocks = std::move(online.listBlocks);
    } catch (const std::exception&) {
        return false;  // the row check refuses it anyway
    }
    const auto proof = row.find("proof");
    if (proof == row.end() || !proof->is_string()) return false;
    game::solver::ProofCheck check;
    try {
        // The slot is held just for the check and is released at the end of this block, also when
        // the check throws.
        const ReplaySlots::Hold slot(ReplaySlots::Shared());
        check = game::solver::CheckProof(level, proof->get_ref<const std::string&>());
    } catch (const std::exception& failure) {
        check.reason = failure.what();
    }
    if (!check.Holds()) engine::log::Info("server", "verified mark cleared: ", check.reason);
    return check.Holds();
}

/// One shared level written whole: its mark is kept only with a proof that wins it.
void GateRow(DbJson& row) {
    if (!row.is_object()) return;
    const auto verified = row.find("verified");
    // The type is tested first because get would throw on a value that is not a boolean. Such a
    // value stays in the row, and only the proof goes.
    if (verified == row.end() || !verified->is_boolean() || !verified->get<bool>()) {
        row.erase("proof");  // a proof without the mark means nothing
        return;
    }
    if (ProofWins(row)) return;
    (*verified) = false;
    row.erase("proof");
}

}  // namespace

std::string GateVerifiedMarks(std::vector<engine::db::PathValue>& values) {
    const std::string node(game::SharedLevelValidator::kSharedLevelsNode);
    for (engine::db::PathValue& value : values) {
        const std::vector<std::string>& keys = value.path.Keys();
        if (keys.empty()) {
            // contains comes before the index, which would add a missing node to the value.
            if (value.value.is_object() && value.value.contains(node) && value.value[node].is_object()) {
                for (auto& [key, row] : value.value[node].items()) GateRow(row);
            }
        } else if (keys[0] != node) {
            continue;
        } else if (keys.size() == 1) {
            if (value.value.is_object()) {
                for (auto& [key, row] : value.value.items()) GateRow(row);
            }
        } else if (keys.size() == 2) {
            GateRow(value.value);
        } else if (keys[2] == "verified" || keys[2] == "proof") {
            // Earlier values may already have been changed, so a refused list is to be dropped
            // whole.
            return "the verified mark and its proof are written with their level, not alone";
        }
    }
    return {};
}

}  // namespace levelshare
