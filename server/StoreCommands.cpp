/*
 * Does the operator's work on the shared levels and seeds a new store, with foreseen failures
 * thrown as a CommandError that carries the line to show. Its writes go through
 * SharedLevelRows::Check, which Remove wraps to let a single row go. Import builds and checks its
 * whole list in memory before its one Write, so a bad level ends it before the store is touched.
 */
#include "server/StoreCommands.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/data/JsonRecord.h"
#include "game/content/online/SampleSharedLevels.h"
#include "game/online/MyOnlineDb.h"
#include "game/online/SharedLevelValidator.h"
#include "server/SharedLevelRows.h"
#include "server/VerifiedMarks.h"

namespace levelshare {

using engine::db::DbJson;
using engine::db::DbPath;
using engine::db::PathValue;

namespace {

// A custom-levels tree far larger than any server would hold is refused before it is read whole.
constexpr std::uintmax_t kMaxImportBytes = 1u << 30;

DbPath LevelsNode() {
    return DbPath::Parse(game::SharedLevelValidator::kSharedLevelsNode).value();
}

DbPath LevelPath(const std::string& key) {
    auto path = LevelsNode().Child(key);
    if (!path) throw StoreCommands::CommandError("'" + key + "' is not a level's key (letters, digits, - and _)");
    return *path;
}

// Import calls this before and after GateVerifiedMarks, and the difference is the number of marks
// cleared: 3 marked before and 2 after report 1. Only the boolean true counts.
std::size_t VerifiedCount(const std::vector<PathValue>& values) {
    std::size_t count = 0;
    for (const PathValue& value : values) {
        const auto verified = value.value.find("verified");
        if (verified != value.value.end() && *verified == true) ++count;
    }
    return count;
}

std::string Levels(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " level" : " levels");
}

// The mark of a store that has been given its samples.
DbPath SeededMark() {
    return DbPath::Parse("store-info/seeded").value();
}

}  // namespace

// The mark is the first of the values and goes into the same Write as the samples, which is why
// the result is one less than the list: 5 samples make 6 values and return 5. A store that already
// holds levels writes the mark alone and returns 0. The mark lies outside the shared levels, so
// the row check lets it through.
std::size_t StoreCommands::SeedSamples(engine::db::JsonTreeStore& store) {
    if (!store.Read(SeededMark()).is_null()) return 0;
    std::vector<PathValue> values{{SeededMark(), true}};
    const DbPath magicNumber = DbPath::Parse("magicNumber").value();
    if (store.Query(LevelsNode(), magicNumber, 1).is_null()) {
        std::mt19937 random(std::random_device{}());
        for (game::CustomLevelDataItem_Online level : game::SampleSharedLevels()) {
            // Both ends are included, so the highest number drawn is one below the largest
            // int32_t.
            level.magicNumber = std::uniform_int_distribution<int32_t>(0, 2147483646)(random);
            DbJson row;
            ToJson(row, level);
            values.push_back({LevelPath(game::MyOnlineDb::SeedKey(level.name)), std::move(row)});
        }
    }
    store.Write(values, SharedLevelRows::Check);
    return values.size() - 1;
}

std::string StoreCommands::Export(engine::db::JsonTreeStore& store, const std::string& file) {
    DbJson levels = store.Read(LevelsNode());
    // An absent node becomes an empty object, so the file is still one Import accepts and the
    // count below is 0.
    if (levels.is_null()) levels = DbJson::object();
    // Written whole under another name and renamed, so a failure leaves any earlier export as it was.
    const std::string partial = file + ".partial";
    {
        // The block closes the stream before the rename, which some platforms refuse for an open
        // file. A failed open also shows at the flush below.
        std::ofstream out(partial, std::ios::trunc);
        // With replace, invalid UTF-8 in a string becomes the replacement character instead of
        // making dump throw.
        out << levels.dump(2, ' ', false, DbJson::error_handler_t::replace) << "\n";
        // Flushed by hand because the destructor would swallow a write error, and the rename would
        // then put a cut-off file over the earlier export.
        if (!out.flush()) {
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            throw CommandError("cannot write " + file);
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        throw CommandError("cannot write " + file + ": " + ec.message());
    }
    return "exported " + Levels(levels.size()) + " to " + file;
}

std::string StoreCommands::Import(engine::db::JsonTreeStore& store, const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw CommandError("cannot read " + file + ": " + ec.message());
    if (size > kMaxImportBytes) throw CommandError(file + " is larger than 1 GB");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw CommandError("cannot read " + file);
    std::string error;
    auto tree = engine::db::ParseDbJson(text.str(), error);
    if (!tree) throw CommandError(file + " is not JSON: " + error);
    if (!tree->is_object()) throw CommandError(file + " holds no levels: it is a JSON object of keys and levels");

    std::vector<PathValue> values;
    for (auto& [key, level] : tree->items()) {
        DbPath path = LevelPath(key);
        // A null would remove the level: that is what remove is for.
        if (!level.is_object()) throw CommandError(key + ": a level is a JSON object");
        if (auto problem = engine::db::CheckDbValue(level, path.Depth())) throw CommandError(key + ": " + *problem);
        // Measured on the compact form, so the indentation that Export adds does not count against
        // a level.
        if (level.dump().size() > game::SharedLevelValidator::kMaxBodyBytes) {
            throw CommandError(key + ": the level is larger than 262144 bytes");
        }
        values.push_back({std::move(path), std::move(level)});
    }
    // The gate changes values in place, so the marks must be counted before it runs.
    const std::size_t marked = VerifiedCount(values);
    if (std::string refusal = GateVerifiedMarks(values); !refusal.empty()) throw CommandError(refusal);
    const std::size_t cleared = marked - VerifiedCount(values);
    // Only a refusal is turned into the operator's line; other exceptions from the store pass on
    // unchanged.
    try {
        store.Write(values, SharedLevelRows::Check);
    } catch (const engine::db::DbRefusedError& refused) {
        throw CommandError(std::string("nothing imported: ") + refused.what());
    }
    std::string done = "imported " + Levels(values.size()) + " from " + file;
    if (cleared > 0) done += "; the verified mark of " + Levels(cleared) + " was cleared (its proof does not win)";
    return done;
}

std::string StoreCommands::Remove(engine::db::JsonTreeStore& store, const std::string& key) {
    const DbPath path = LevelPath(key);
    if (store.Read(path).is_null()) throw CommandError("there is no level '" + key + "'");
    // A null value asks for removal, which the usual check refuses for every shared level. The
    // lambda admits it for this exact path and leaves any other row to that check.
    store.Write({{path, DbJson()}}, [&path](const DbPath& row, const DbJson* value) {
        return value == nullptr && row == path ? std::nullopt : SharedLevelRows::Check(row, value);
    });
    return "removed the level '" + key + "'";
}

}  // namespace levelshare
