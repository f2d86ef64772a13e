/*
 * Turns calls on references and queries into tasks of the database they belong to. Arguments are
 * checked first, and a refused call returns a task that has already failed; the rest go through
 * OnDatabase(), which forwards them to the client's operations while it is open. Building a
 * reference or query reports no failure by itself: the error text travels inside the object and
 * surfaces when a read or write is tried.
 */
#include "db/DbReference.h"

#include <algorithm>

#include "db/Database.h"

namespace engine::db {

namespace {

constexpr const char* kClosed = "the database client is closed";

// Runs call on the open database under the gate, or fails the task when the database has closed.
template <class T, class Call>
DbTask<T> OnDatabase(const std::shared_ptr<db_detail::DbGate>& gate, Call&& call) {
    // Held through the call, not just the test, so that CloseGate() cannot clear the pointer while
    // the database is still queuing the work.
    std::lock_guard lock(gate->mutex);
    if (gate->database == nullptr) return DbTaskSource<T>::Failed(kClosed);
    return call(*gate->database);
}

std::optional<std::string> CheckValueAt(const DbJson& value, const DbPath& path) {
    // The depth of the path counts towards the nesting limit, so a value accepted near the root
    // may be refused further down.
    if (auto problem = CheckDbValue(value, path.Depth()))
        return "cannot write at '" + path.ToString() + "': " + *problem;
    return std::nullopt;
}

}  // namespace

DbQuery DbQuery::LimitToFirst(int64_t n) const {
    DbQuery limited = *this;
    // The first error sticks: LimitToFirst(0).LimitToFirst(5) still fails in GetValue(), with the
    // message about 0.
    if (n < 1 && limited.error_.empty()) limited.error_ = "LimitToFirst needs at least 1, not " + std::to_string(n);
    limited.spec_.limitToFirst = n;
    return limited;
}

DbTask<DataSnapshot> DbQuery::GetValue() const {
    if (!gate_) return DbTaskSource<DataSnapshot>::Failed("the query has no database");
    if (!error_.empty()) return DbTaskSource<DataSnapshot>::Failed(error_);
    return OnDatabase<DataSnapshot>(gate_, [&](Database& db) { return db.DoGet(path_, spec_); });
}

DbReference DbReference::Child(std::string_view path) const {
    // Returning the invalid reference as it is keeps its first error through a chain of Child()
    // calls.
    if (!IsValid()) return *this;
    std::string error;
    auto rel = DbPath::Parse(path, &error);
    if (!rel) return DbReference(gate_, path_, "invalid child path: " + error);
    auto joined = path_.Join(*rel);
    if (!joined) return DbReference(gate_, path_, "invalid child path: deeper than 32 keys");
    return DbReference(gate_, std::move(*joined));
}

DbReference DbReference::Push() const {
    if (!IsValid()) return *this;
    // The key comes from the generator in the gate, not from the database, so Push() works even
    // after the database has closed; only a later read or write fails.
    auto child = path_.Child(gate_->keys.Next());
    if (!child) return DbReference(gate_, path_, "cannot push below a node 32 keys deep");
    return DbReference(gate_, std::move(*child));
}

DbTask<DbUnit> DbReference::SetRawJsonValue(std::string_view json) const {
    std::string error;
    auto value = ParseDbJson(json, error);
    if (!value) return DbTaskSource<DbUnit>::Failed(error);
    return SetValue(std::move(*value));
}

DbTask<DbUnit> DbReference::SetValue(DbJson value) const {
    if (!IsValid()) return DbTaskSource<DbUnit>::Failed(error_.empty() ? "invalid reference" : error_);
    if (auto problem = CheckValueAt(value, path_)) return DbTaskSource<DbUnit>::Failed(*problem);
    // The lambda runs before OnDatabase() returns, so it can capture by reference and move the
    // value out.
    return OnDatabase<DbUnit>(gate_, [&](Database& db) { return db.DoSet(path_, std::move(value)); });
}

DbTask<std::string> DbReference::PushRawJsonValue(std::string_view json) const {
    if (!IsValid()) return DbTaskSource<std::string>::Failed(error_.empty() ? "invalid reference" : error_);
    std::string error;
    auto value = ParseDbJson(json, error);
    if (!value) return DbTaskSource<std::string>::Failed(error);
    if (path_.Depth() >= DbPath::kMaxDepth) return DbTaskSource<std::string>::Failed("cannot push 32 keys deep");
    if (auto problem = CheckValueAt(*value, path_)) return DbTaskSource<std::string>::Failed(*problem);
    // Writing null means removal, so there would be nothing to store under the new key.
    if (value->is_null()) return DbTaskSource<std::string>::Failed("cannot push null");
    return OnDatabase<std::string>(gate_, [&](Database& db) { return db.DoPush(path_, std::move(*value)); });
}

DbTask<DbUnit> DbReference::UpdateChildren(const std::map<std::string, DbJson>& values) const {
    if (!IsValid()) return DbTaskSource<DbUnit>::Failed(error_.empty() ? "invalid reference" : error_);
    std::vector<PathValue> relative;
    relative.reserve(values.size());
    for (const auto& [text, value] : values) {
        std::string error;
        auto rel = DbPath::Parse(text, &error);
        if (!rel || rel->IsRoot()) {
            return DbTaskSource<DbUnit>::Failed("invalid update path: " + (rel ? "the path is empty" : error));
        }
        auto full = path_.Join(*rel);
        if (!full) return DbTaskSource<DbUnit>::Failed("invalid update path: deeper than 32 keys");
        if (auto problem = CheckValueAt(value, *full)) return DbTaskSource<DbUnit>::Failed(*problem);
        // Paths stay relative because DoUpdate() takes the base separately; the joined path serves
        // only the checks.
        relative.push_back({std::move(*rel), value});
    }
    // Sorted, a path that contains another comes right before the first path inside it.
    std::sort(relative.begin(), relative.end(), [](const PathValue& a, const PathValue& b) { return a.path < b.path; });
    // Comparing neighbours is enough because paths sort key by key: "a", "a/b", "a-b", where plain
    // text order would put "a-b" between the first two. Contains() is also true for equal paths,
    // so the map entries "a" and "/a" are refused as duplicates.
    for (std::size_t i = 1; i < relative.size(); ++i) {
        if (relative[i - 1].path.Contains(relative[i].path)) {
            return DbTaskSource<DbUnit>::Failed("update path '" + relative[i].path.ToString() + "' lies inside '" +
                                                relative[i - 1].path.ToString() + "'");
        }
    }
    return OnDatabase<DbUnit>(gate_, [&](Database& db) { return db.DoUpdate(path_, std::move(relative)); });
}

DbTask<DataSnapshot> DbReference::GetValue() const {
    if (!IsValid()) return DbTaskSource<DataSnapshot>::Failed(error_.empty() ? "invalid reference" : error_);
    return OnDatabase<DataSnapshot>(gate_, [&](Database& db) { return db.DoGet(path_, std::nullopt); });
}

DbQuery DbReference::OrderByChild(std::string_view path) const {
    DbQuery query;
    query.gate_ = gate_;
    query.path_ = path_;
    // An invalid reference passes its error on to the query, since there is no task to fail yet.
    if (!IsValid()) {
        query.error_ = error_.empty() ? "invalid reference" : error_;
        return query;
    }
    std::string error;
    auto child = DbPath::Parse(path, &error);
    if (!child || child->IsRoot()) {
        query.error_ = "invalid order-by child: " + (child ? std::string("the path is empty") : error);
    } else {
        query.spec_.orderByChild = std::move(*child);
    }
    return query;
}

}  // namespace engine::db
