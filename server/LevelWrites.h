#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/JsonTreeStore.h"
#include "server/ApiLimits.h"

namespace levelshare {

/// A request the API refuses, with the HTTP status to answer (401, 403, 400, 405, 429) and, for 429, the seconds
/// after which to try again.
struct ApiRefusal {
    int status = 400;
    std::string why;
    int retryAfterSeconds = 0;
};

/// The writes of signed devices, turned into what the store commits. Only custom-levels/<key> is writable, a
/// level whole (PUT, POST on custom-levels) or one member at a time (PUT of a member, PATCH); a level belongs to
/// the device that created it (the owner, the SHA-256 of its secret), and only its owner may change it, except
/// for the sort-number update (PATCH of "<key>/magicNumber" paths), which any device may make of existing
/// levels. Every sort number is drawn by the server. A write that changes a level's blocks keeps its verified
/// mark only when it carries a proof that wins the new blocks. A level written whole comes with its mark already
/// gated (GateVerifiedMarks, before the store is leased, so a proof's replay holds up no other request); one
/// changed a member at a time is gated here, on the level it makes. Owners are kept in the same tree, under nodes the
/// API neither reads nor writes, so they commit in one transaction with their level.
class LevelWrites {
public:
    /// The node holding the owner of each level: level-owners/<key> = owner.
    static constexpr const char* kOwnersNode = "level-owners";
    /// The node counting each owner's levels: owner-levels/<owner> = count.
    static constexpr const char* kCountsNode = "owner-levels";

    /// What the store commits, and the answer to send once it has.
    struct Plan {
        std::vector<engine::db::PathValue> values;
        engine::db::DbJson answer;
    };

    /// Writes planned on what read finds (inside the write's transaction); drawMagic gives a new sort number.
    LevelWrites(engine::db::JsonTreeStore::Reader read, const ApiLimits& limits, std::function<int64_t()> drawMagic);

    /// A PUT of value at path.
    [[nodiscard]] Plan Put(const engine::db::DbPath& path, engine::db::DbJson value, const std::string& owner);
    /// A POST of value as a new child key of path.
    [[nodiscard]] Plan Post(const engine::db::DbPath& path, const std::string& key, engine::db::DbJson value,
                            const std::string& owner);
    /// A PATCH of base: values hold full paths, in order, none inside another.
    [[nodiscard]] Plan Patch(const engine::db::DbPath& base, const std::vector<engine::db::PathValue>& values,
                             const std::string& owner);
    /// A DELETE of path: never done (levels are taken down by the operator), but told apart by who asks.
    [[noreturn]] void Delete(const engine::db::DbPath& path, const std::string& owner);

private:
    struct Change;

    /// Where a write lands: a level's key, and its member ("" for the whole level); deeper: below a member.
    struct Target {
        std::string key;
        std::string member;
        bool deeper = false;
    };
    /// The target of a full path; refuses a path outside custom-levels/<key>.
    static Target TargetOf(const engine::db::DbPath& path);
    void CheckOwner(const std::string& key, const engine::db::DbJson& stored, const std::string& owner);
    /// Adds the commit of one level's change to plan; the level's new value, or null when it was skipped.
    engine::db::DbJson PlanLevel(const std::string& key, const Change& change, const std::string& owner, Plan& plan);

    engine::db::JsonTreeStore::Reader read_;
    const ApiLimits& limits_;
    std::function<int64_t()> drawMagic_;
};

}  // namespace levelshare
