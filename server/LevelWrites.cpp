/*
 * Turns a signed device's request into a Plan: the path values to commit and the answer to send.
 * Put, Post and Patch resolve paths with TargetOf, gather what is asked of a level in a Change and
 * hand it to PlanLevel, which checks ownership, draws the sort number, gates the verified mark and
 * adds the values. Nothing here commits: reads go through read_, and a refusal is thrown as
 * ApiRefusal, so the plan built so far is lost with it.
 */
#include "server/LevelWrites.h"

#include <map>

#include "game/online/SharedLevelValidator.h"
#include "server/VerifiedMarks.h"

namespace levelshare {

using engine::db::DbJson;
using engine::db::DbPath;
using engine::db::PathValue;

namespace {

constexpr const char* kMagicNumber = "magicNumber";

const std::string& LevelsNode() {
    static const std::string node(game::SharedLevelValidator::kSharedLevelsNode);
    return node;
}

DbPath At(std::initializer_list<std::string> keys) {
    DbPath path;
    for (const std::string& key : keys) path = *path.Child(key);
    return path;
}

}  // namespace

/// What one write asks of one level: the whole of it, or some members (null removes one).
struct LevelWrites::Change {
    bool whole = false;
    bool deeper = false;  // a path below a member, which is refused once the writer may write the level at all
    DbJson value;
    std::vector<std::pair<std::string, DbJson>> members;

    // A later whole value replaces an earlier one, while members pile up in request order, so for
    // a repeated member the last one wins in PlanLevel.
    void Add(const Target& target, DbJson newValue) {
        deeper = deeper || target.deeper;
        if (target.member.empty()) {
            whole = true;
            value = std::move(newValue);
        } else {
            members.emplace_back(target.member, std::move(newValue));
        }
    }

    // The deeper test matters because a path below magicNumber also has magicNumber as its member,
    // and the empty test because all_of is true of an empty list.
    [[nodiscard]] bool OnlySortNumber() const {
        return !whole && !deeper && !members.empty() &&
               std::all_of(members.begin(), members.end(), [](const auto& m) { return m.first == kMagicNumber; });
    }
    // A whole write touches every member, even one its value lacks.
    [[nodiscard]] bool Touches(const char* member) const {
        return whole || std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.first == member; });
    }
};

LevelWrites::LevelWrites(engine::db::JsonTreeStore::Reader read, const ApiLimits& limits,
                         std::function<int64_t()> drawMagic)
    : read_(std::move(read)), limits_(limits), drawMagic_(std::move(drawMagic)) {}

// For example, custom-levels/abc/title/x gives key abc, member title and deeper true, while
// custom-levels/abc gives an empty member.
LevelWrites::Target LevelWrites::TargetOf(const DbPath& path) {
    const std::vector<std::string>& keys = path.Keys();
    if (keys.size() < 2 || keys[0] != LevelsNode()) {
        throw ApiRefusal{403, "only custom-levels/<key> is writable"};
    }
    return {keys[1], keys.size() >= 3 ? keys[2] : std::string(), keys.size() > 3};
}

// A level without a recorded owner is refused to every device. An owner recorded for a level that
// has no row still keeps other devices from taking that key.
void LevelWrites::CheckOwner(const std::string& key, const DbJson& stored, const std::string& owner) {
    const DbJson recorded = read_(At({kOwnersNode, key}));
    if (stored.is_null() && recorded.is_null()) return;  // a new level: this device's once written
    if (!recorded.is_string()) throw ApiRefusal{403, "this level is kept by the server and cannot be changed"};
    if (recorded.get_ref<const std::string&>() != owner) throw ApiRefusal{403, "this level belongs to another device"};
}

DbJson LevelWrites::PlanLevel(const std::string& key, const Change& change, const std::string& owner, Plan& plan) {
    const DbPath row = At({LevelsNode(), key});
    DbJson stored = read_(row);
    if (change.OnlySortNumber()) {
        // Open to every device, for levels that exist: a stale batch's missing key is passed over, not made a
        // node of nothing but a sort number, and the number is the server's, so nobody picks where a level sorts.
        if (stored.is_null()) return DbJson();
        const int64_t magic = drawMagic_();
        // Only this member is committed, not the row, so the rest of the level stays as it is; the
        // copy in stored is updated just for the answer.
        plan.values.push_back({*row.Child(kMagicNumber), magic});
        stored[kMagicNumber] = magic;
        return stored;
    }
    // Ownership comes before the form of the path, so another device gets 403 here and only the
    // owner sees the 400.
    CheckOwner(key, stored, owner);
    if (change.deeper) throw ApiRefusal{400, "a level is written whole or one member at a time"};
    // Members are laid over the stored level, or over an empty object, so writing one member of a
    // missing key creates the level.
    DbJson level = change.whole ? change.value : (stored.is_object() ? stored : DbJson::object());
    for (const auto& [member, value] : change.members) {
        if (!level.is_object()) break;
        if (value.is_null()) {
            level.erase(member);
        } else {
            level[member] = value;
        }
    }
    if (level.is_object()) {
        // A sort number sent by the client is overwritten here; a write of other members keeps the
        // one the level has.
        if (change.Touches(kMagicNumber) || !level.contains(kMagicNumber)) level[kMagicNumber] = drawMagic_();
        const bool blocksChanged =
            !stored.is_object() || !stored.contains("listBlocks") || stored["listBlocks"] != level["listBlocks"];
        // Reached by member writes only, since a whole write touches proof. It also overrides a
        // verified mark sent along with new blocks but no proof.
        if (blocksChanged && !change.Touches("proof")) {
            // The mark was won on other blocks.
            if (level.contains("verified")) level["verified"] = false;
            level.erase("proof");
        } else if (!change.whole && (change.Touches("verified") || change.Touches("proof"))) {
            std::vector<PathValue> gated{{row, level}};
            if (std::string refusal = GateVerifiedMarks(gated); !refusal.empty()) throw ApiRefusal{400, refusal};
            // The gate works on the list it is given, so the level is taken back from there.
            level = std::move(gated.front().value);
        }
    }
    if (stored.is_null()) {
        const DbPath count = At({kCountsNode, owner});
        const DbJson made = read_(count);
        const int64_t levels = made.is_number_integer() ? made.get<int64_t>() : 0;
        // With a limit of 20, a count of 19 passes and becomes 20, and a count of 20 is refused. A
        // limit of 0 turns the check off, and a missing count reads as 0.
        if (limits_.levelsPerOwner > 0 && levels >= limits_.levelsPerOwner) {
            throw ApiRefusal{403, "this device has shared " + std::to_string(levels) + " levels, the most it may"};
        }
        plan.values.push_back({At({kOwnersNode, key}), owner});
        plan.values.push_back({count, levels + 1});
    }
    plan.values.push_back({row, level});
    return level;
}

LevelWrites::Plan LevelWrites::Put(const DbPath& path, DbJson value, const std::string& owner) {
    const Target target = TargetOf(path);
    Change change;
    change.Add(target, std::move(value));
    Plan plan;
    const DbJson level = PlanLevel(target.key, change, owner, plan);
    // Answers from the planned level, not the value sent: a PUT of magicNumber returns the number
    // drawn by the server, and a removed member returns null.
    plan.answer = target.member.empty() || !level.is_object() ? level : level.value(target.member, DbJson());
    return plan;
}

LevelWrites::Plan LevelWrites::Post(const DbPath& path, const std::string& key, DbJson value,
                                    const std::string& owner) {
    if (path.Keys() != std::vector<std::string>{LevelsNode()}) {
        throw ApiRefusal{403, "only custom-levels/<key> is writable"};
    }
    Plan plan = Put(*path.Child(key), std::move(value), owner);
    plan.answer = DbJson{{"name", key}};
    return plan;
}

LevelWrites::Plan LevelWrites::Patch(const DbPath& base, const std::vector<PathValue>& values,
                                     const std::string& owner) {
    // Grouped by level, so several members of one level become one row and one ownership check;
    // planned separately, each would start from the stored row and the last would undo the others.
    std::map<std::string, Change> changes;
    std::vector<std::pair<const PathValue*, Target>> targets;
    for (const PathValue& value : values) {
        Target target = TargetOf(value.path);
        changes[target.key].Add(target, value.value);
        targets.emplace_back(&value, std::move(target));
    }
    Plan plan;
    std::map<std::string, DbJson> levels;
    for (const auto& [key, change] : changes) levels[key] = PlanLevel(key, change, owner, plan);
    // The answer: each path the request named, relative to base, with what it now holds; passed-over ones left out.
    plan.answer = DbJson::object();
    const std::size_t skip = base.Depth();
    for (const auto& [value, target] : targets) {
        const DbJson& level = levels[target.key];
        if (level.is_null()) continue;
        std::string relative;
        // With base custom-levels, the path custom-levels/abc/title is answered under "abc/title".
        for (std::size_t i = skip; i < value->path.Keys().size(); ++i) {
            relative += (relative.empty() ? "" : "/") + value->path.Keys()[i];
        }
        plan.answer[relative] = target.member.empty() ? level : level.value(target.member, DbJson());
    }
    return plan;
}

void LevelWrites::Delete(const DbPath& path, const std::string& owner) {
    const Target target = TargetOf(path);
    // Another device's level ends in 403 here; the owner, or anyone naming a key with neither row
    // nor owner, goes on to the 405.
    CheckOwner(target.key, read_(At({LevelsNode(), target.key})), owner);
    throw ApiRefusal{405, "shared levels are not removed through the API"};
}

}  // namespace levelshare
