/*
 * Stores a JSON tree as rows and puts nodes together again from them. A node at kRowDepth is one
 * row with everything below it inside; higher up, plain values and arrays have rows of their own,
 * and an object exists only through the rows below it. Writes keep rows from nesting by clearing
 * or splitting what lies above a path and deleting what lies below it. Reads and writes run in
 * transactions that start over when the store reports a passing conflict. A batch gives each write
 * a savepoint, so a refused one is undone alone, and may use plans drafted beforehand if the rows
 * they read are unchanged.
 */
#include "db/JsonTreeStore.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <random>
#include <thread>
#include <type_traits>

namespace engine::db {

namespace {

// Conflicts between concurrent writers (PostgreSQL's serializable transactions) clear after a short wait.
constexpr int kAttempts = 10;

// The random part keeps writers that collided from meeting again at the same moment, and its range
// grows with the attempts: 1 to 5 ms after the first, 1 to 45 ms after the ninth. Each thread has
// its own generator, so no lock is needed.
void WaitBeforeRetry(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<int> spread(1, 5 * attempt);
    std::this_thread::sleep_for(std::chrono::milliseconds(spread(random)));
}
constexpr const char* kIndexedChildMeta = "indexed_child";

// The root has no parent and gets its own path.
std::string ParentOf(const DbPath& path) {
    return path.Prefix(path.IsRoot() ? 0 : path.Depth() - 1).ToString();
}

// path's first depth keys, then the paths above that, nearest first: where a row holding the node may be.
std::vector<std::string> HolderPaths(const DbPath& path, std::size_t depth) {
    std::vector<std::string> paths;
    // Compares before it decrements, so the unsigned counter visits 2, 1 and 0 for depth 2 and
    // then ends.
    for (std::size_t k = depth + 1; k-- > 0;) paths.push_back(path.Prefix(k).ToString());
    return paths;
}

bool ReadIndex(const std::string& key, std::size_t& index) {
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    return ec == std::errc() && end == key.data() + key.size();
}

// Trees hold objects; an array is the object of its elements keyed "0", "1", ... once a path reaches into it.
DbJson ArrayToObject(const DbJson& array) {
    DbJson object = DbJson::object();
    for (std::size_t i = 0; i < array.size(); ++i) {
        // Null elements are left out while the others keep their numbers: [5,null,7] becomes
        // {"0":5,"2":7}.
        if (!array[i].is_null()) object[std::to_string(i)] = array[i];
    }
    return object;
}

// node with the value at rel (from key index i on) replaced by value; null value deletes, empty objects vanish.
DbJson SetAt(DbJson node, const DbPath& rel, std::size_t i, DbJson value) {
    // At the end of rel the value takes the node's place, whatever the node was; an empty rel
    // replaces the whole node.
    if (i == rel.Depth()) return value;
    const std::string& key = rel.Keys()[i];
    if (node.is_array()) {
        std::size_t index = 0;
        // Deleting an element the array does not have leaves it an array. Deleting one it has
        // makes it an object: [5,6,7] without "1" is {"0":5,"2":7}.
        if (value.is_null() && !(ReadIndex(key, index) && index < node.size())) return node;
        node = ArrayToObject(node);
    }
    if (!node.is_object()) {
        if (value.is_null()) return node;  // nothing lies below a plain value
        node = DbJson::object();
    }
    DbJson child;
    // The child may be moved out because its slot is either erased or filled again below.
    if (auto it = node.find(key); it != node.end()) child = std::move(*it);
    DbJson next = SetAt(std::move(child), rel, i + 1, std::move(value));
    if (next.is_null()) {
        node.erase(key);
    } else {
        node[key] = std::move(next);
    }
    // An emptied object turns into null, which the level above erases in turn: deleting a/b from
    // {"a":{"b":1}} leaves null.
    return node.empty() ? DbJson() : node;
}

}  // namespace

// The rows one write changes, with their final values, for the row check.
class JsonTreeStore::WriteSession {
public:
    WriteSession(RowStore& rows, const DbPath& indexedChild) : rows_(rows), indexedChild_(indexedChild) {}

    void Apply(const PathValue& write) {
        DbJson value = NormaliseDbValue(write.value);
        const DbPath& path = write.path;
        const std::size_t depth = path.Depth();
        // Above kRowDepth the node may be spread over many rows, so the old ones are deleted and
        // the value is laid out anew. Arrays higher up are split first, so that what they held
        // below path is in rows of its own by the time DeleteUnder runs.
        if (depth < kRowDepth) {
            ClearLeavesAbove(path, depth, !value.is_null());
            for (const std::string& removed : rows_.DeleteUnder(path.ToString())) Note(removed, std::nullopt);
            if (!value.is_null()) Flatten(path, std::move(value));
            return;
        }
        const DbPath rowPath = path.Prefix(kRowDepth);
        // One look for the row and the rows above it (a plain value or an array there is replaced or split).
        std::optional<DbJson> current;
        if (auto holder = LoadHolder(rowPath)) {
            if (holder->first.Depth() == kRowDepth) {
                current = std::move(holder->second);
            } else {
                ClearLeaf(holder->first, std::move(holder->second), !value.is_null());
                // Splitting an array above may just have created this row, so it is looked up once
                // more.
                current = Load(rowPath);
            }
        }
        DbJson next = SetAt(current ? std::move(*current) : DbJson(), path.Suffix(kRowDepth), 0, std::move(value));
        if (!next.is_null()) {
            PutRow(rowPath, std::move(next));
        } else if (current) {
            // An optional stays engaged after its value is moved out, so current still tells
            // whether there was a row. Deleting below a missing row changes nothing.
            DeleteRow(rowPath);
        }
    }

    // Meant to run after the last Apply, when each changed row has its final value. A deleted row
    // is passed as a null pointer. The exception leaves it to the caller to undo the rows already
    // written.
    void Check(const RowCheck& check) const {
        for (const auto& [text, change] : changed_) {
            const DbJson* value = change.value ? &*change.value : nullptr;
            if (auto problem = check(change.path, value)) throw DbRefusedError(*problem);
        }
    }

private:
    struct Change {
        DbPath path;
        std::optional<DbJson> value;
    };

    // Rows higher than the written path hold plain values or arrays; a write below them replaces a plain value
    // and turns an array into the object of its elements.
    void ClearLeavesAbove(const DbPath& path, std::size_t below, bool writing) {
        for (std::size_t k = 0; k < below; ++k) {
            const DbPath above = path.Prefix(k);
            if (std::optional<DbJson> leaf = Load(above)) ClearLeaf(above, std::move(*leaf), writing);
        }
    }

    void ClearLeaf(const DbPath& above, DbJson leaf, bool writing) {
        // An array is split even for a delete, since the deleted node may be one of its elements.
        // A plain value has nothing below it, so a delete leaves it alone and only a write removes
        // it.
        if (leaf.is_array()) {
            DeleteRow(above);
            DbJson object = NormaliseDbValue(ArrayToObject(leaf));
            // An array that is empty or holds only nulls leaves no rows behind.
            if (!object.is_null()) Flatten(above, std::move(object));
        } else if (writing) {
            DeleteRow(above);
        }
    }

    // The row holding path (at it or above it) with its path, as this write left it.
    std::optional<std::pair<DbPath, DbJson>> LoadHolder(const DbPath& path) {
        auto stored = rows_.GetHolder(HolderPaths(path, path.Depth()));
        if (!stored) return std::nullopt;
        // Changes go to the store as they are made, so the row it returns is already this write's;
        // the noted value saves parsing it again.
        if (auto it = changed_.find(stored->path); it != changed_.end() && it->second.value) {
            return std::pair{it->second.path, *it->second.value};
        }
        return std::pair{StoredRowPath(stored->path), ParseStoredRow(stored->value)};
    }

    void Flatten(const DbPath& path, DbJson value) {
        // Objects above kRowDepth get no row of their own. With a kRowDepth of 2,
        // {"a":{"b":{"c":1}},"d":5} at the root makes the rows a/b, holding {"c":1}, and d,
        // holding 5.
        if (path.Depth() >= kRowDepth || !value.is_object()) {
            PutRow(path, std::move(value));
            return;
        }
        for (auto& [key, member] : value.items()) {
            auto child = path.Child(key);
            if (!child) throw DbRefusedError("member name '" + key.substr(0, 40) + "' is not a valid key");
            Flatten(*child, std::move(member));
        }
    }

    std::optional<DbJson> Load(const DbPath& path) {
        const std::string text = path.ToString();
        // A row this write has deleted is noted without a value and so comes back as missing,
        // without asking the store.
        if (auto it = changed_.find(text); it != changed_.end()) return it->second.value;
        auto stored = rows_.Get(text);
        if (!stored) return std::nullopt;
        return ParseStoredRow(*stored);
    }

    void PutRow(const DbPath& path, DbJson value) {
        // A root indexedChild_ means that no child is indexed, and the row gets a blank sort key.
        // The key has to be computed before value is moved into the note.
        const SortKey key = indexedChild_.IsRoot() ? SortKey{} : SortKeyOf(FindDbChild(value, indexedChild_));
        rows_.Put(path.ToString(), ParentOf(path), DumpDbJson(value), key);
        Note(path.ToString(), std::move(value));
    }

    void DeleteRow(const DbPath& path) {
        // Noted only if there was a row, so the check never hears of a deletion that removed
        // nothing.
        if (rows_.Delete(path.ToString())) Note(path.ToString(), std::nullopt);
    }

    void Note(const std::string& text, std::optional<DbJson> value) {
        // One entry is kept per path and the latest value wins, so a row changed twice in one
        // write is checked once.
        auto it = changed_.find(text);
        if (it == changed_.end()) {
            changed_.emplace(text, Change{StoredRowPath(text), std::move(value)});
        } else {
            it->second.value = std::move(value);
        }
    }

    RowStore& rows_;
    const DbPath& indexedChild_;
    std::map<std::string, Change> changed_;
};

JsonTreeStore::JsonTreeStore(std::unique_ptr<RowStore> rows, DbPath indexedChild)
    : rows_(std::move(rows)), indexedChild_(std::move(indexedChild)) {}

template <class Fn>
auto JsonTreeStore::InTransaction(bool write, Fn&& fn) {
    // fn may run up to kAttempts times, each time on rolled-back rows, so whatever it changes
    // outside the transaction must bear being done again.
    for (int attempt = 1;; ++attempt) {
        try {
            rows_->Begin(write);
            if constexpr (std::is_void_v<std::invoke_result_t<Fn&>>) {
                fn();
                rows_->Commit();
                return;
            } else {
                auto result = fn();
                // The commit can report a conflict as well, so the result is handed out only after
                // it.
                rows_->Commit();
                return result;
            }
        } catch (const DbStoreError& error) {
            rows_->Rollback();
            // Errors that would not clear by waiting, and the error of the last attempt, go to the
            // caller.
            if (!error.Retryable() || attempt == kAttempts) throw;
            WaitBeforeRetry(attempt);
        } catch (...) {
            rows_->Rollback();
            throw;
        }
    }
}

void JsonTreeStore::Open() {
    InTransaction(true, [&] {
        rows_->CreateSchema();
        const std::string wanted = indexedChild_.ToString();
        if (rows_->GetMeta(kIndexedChildMeta) == wanted) return;
        // Another child was indexed before: every row's sort key is computed anew.
        for (const StoredRow& row : rows_->ListUnder("")) {
            const DbPath path = StoredRowPath(row.path);
            const DbJson value = ParseStoredRow(row.value);
            const SortKey key = indexedChild_.IsRoot() ? SortKey{} : SortKeyOf(FindDbChild(value, indexedChild_));
            rows_->Put(row.path, ParentOf(path), row.value, key);
        }
        // Recorded in the same transaction as the new keys, so a rebuild that did not finish is
        // started again at the next opening.
        rows_->SetMeta(kIndexedChildMeta, wanted);
    });
}

// Needs an open transaction, as it makes several reads that must agree. A missing node is returned
// as null.
DbJson JsonTreeStore::ReadInside(const DbPath& path) {
    const std::size_t depth = path.Depth();
    // The row holding the path, if one does: at most one of these exists, as rows never nest.
    std::vector<std::string> holders = HolderPaths(path, std::min(depth, kRowDepth));
    auto stored = rows_->GetHolder(holders);
    if (drafting_ != nullptr) {
        // Lookups that found nothing are recorded too: a row that appears there later also makes
        // the draft outdated.
        drafting_->seen.push_back({std::move(holders), stored});
        // This node is put together from a list of rows that the recorded lookup does not cover,
        // so the draft cannot be compared later.
        if (!stored && depth < kRowDepth) drafting_->comparable = false;
    }
    if (stored) {
        const DbJson row = ParseStoredRow(stored->value);
        // Only the rest of the path is looked up inside the row: for row a/b and path a/b/c/d that
        // is c/d.
        const DbJson* node = FindDbChild(row, path.Suffix(StoredRowPath(stored->path).Depth()));
        return node != nullptr ? *node : DbJson();
    }
    // Rows lie no deeper than kRowDepth, so without a holder there is nothing to assemble.
    if (depth >= kRowDepth) return DbJson();
    DbJson assembled;
    for (const StoredRow& row : rows_->ListUnder(path.ToString())) {
        // Each row is set at its place below path: reading a from the rows a/x with 1 and a/y with
        // 2 gives {"x":1,"y":2}.
        assembled = SetAt(std::move(assembled), StoredRowPath(row.path).Suffix(depth), 0, ParseStoredRow(row.value));
    }
    return assembled;
}

DbJson JsonTreeStore::Read(const DbPath& path) {
    return InTransaction(false, [&] { return ReadInside(path); });
}

// True when a row at path or above it contains the node, whose children then have no rows of their
// own.
bool JsonTreeStore::HeldByRow(const DbPath& path) {
    return rows_->GetHolder(HolderPaths(path, path.Depth())).has_value();
}

DbJson JsonTreeStore::QueryInside(const DbPath& path, const DbPath& orderBy, int64_t count) {
    // DbJson keeps members in the order they are added, and that order is how the sorting reaches
    // the caller.
    DbJson result = DbJson::object();
    if (count <= 0) return DbJson();
    if (path.Depth() + 1 == kRowDepth && !HeldByRow(path)) {
        // Every child is one row: the database orders and limits them.
        for (const StoredRow& row : ChildRows(path, orderBy, count)) {
            // One damaged row must not make every query of its siblings fail: it is left out, as a
            // child that is not there (reading it on its own still reports the damage).
            std::string error;
            if (auto value = ParseDbJson(row.value, error)) result[StoredRowPath(row.path).Key()] = std::move(*value);
        }
    } else {
        DbJson node = ReadInside(path);
        if (node.is_array()) node = ArrayToObject(node);
        if (!node.is_object()) return DbJson();
        std::vector<std::pair<SortKey, std::string>> order;
        // Children with equal sort keys are ordered by name, compared as text, so "10" comes
        // before "9".
        for (const auto& [key, child] : node.items()) order.emplace_back(SortKeyOf(FindDbChild(child, orderBy)), key);
        std::sort(order.begin(), order.end());
        if (static_cast<int64_t>(order.size()) > count) order.resize(static_cast<std::size_t>(count));
        for (const auto& [sortKey, key] : order) result[key] = std::move(node[key]);
    }
    return result.empty() ? DbJson() : result;
}

std::vector<StoredRow> JsonTreeStore::ChildRows(const DbPath& path, const DbPath& orderBy, int64_t count) {
    const std::string parent = path.ToString();
    // The stored sort keys serve only a query ordered by the very child they were computed from;
    // for another child the order is worked out from the rows.
    const bool indexed = !indexedChild_.IsRoot() && orderBy == indexedChild_;
    return indexed ? rows_->ChildrenByIndex(parent, count) : rows_->ChildrenByChild(parent, orderBy, count);
}

DbJson JsonTreeStore::Query(const DbPath& path, const DbPath& orderBy, std::optional<int64_t> limit) {
    const int64_t count = limit.value_or(std::numeric_limits<int64_t>::max());
    return InTransaction(false, [&] { return QueryInside(path, orderBy, count); });
}

std::string JsonTreeStore::ReadText(const DbPath& path) {
    return ReadRows(path).Text();
}

std::string JsonTreeStore::QueryText(const DbPath& path, const DbPath& orderBy, std::optional<int64_t> limit) {
    return QueryRows(path, orderBy, limit).Text();
}

// Hands the rows out as stored, without parsing them here. The result is either the one row at or
// above path or the rows below it, and ReadText makes the text after the transaction has ended.
TextRows JsonTreeStore::ReadRows(const DbPath& path) {
    const std::size_t depth = path.Depth();
    TextRows read;
    read.path_ = path;
    read.rows_ = InTransaction(false, [&] {
        std::vector<StoredRow> found;
        if (auto stored = rows_->GetHolder(HolderPaths(path, std::min(depth, kRowDepth)))) {
            found.push_back(std::move(*stored));
            return found;
        }
        if (depth < kRowDepth) found = rows_->ListUnder(path.ToString());
        return found;
    });
    return read;
}

TextRows JsonTreeStore::QueryRows(const DbPath& path, const DbPath& orderBy, std::optional<int64_t> limit) {
    const int64_t count = limit.value_or(std::numeric_limits<int64_t>::max());
    TextRows query;
    query.path_ = path;
    query.query_ = true;
    InTransaction(false, [&] {
        // Only children that are rows can be passed on as rows. Otherwise, and for a limit of 0 or
        // less, the answer is computed and made into text here.
        if (count > 0 && path.Depth() + 1 == kRowDepth && !HeldByRow(path)) {
            query.rows_ = ChildRows(path, orderBy, count);
        } else {
            query.made_ = DumpDbJson(QueryInside(path, orderBy, count));
        }
    });
    return query;
}

JsonTreeStore::Draft JsonTreeStore::DraftPlan(const Planner& plan) {
    Draft draft;
    const Reader read = [this](const DbPath& path) { return ReadInside(path); };
    // While this is set, ReadInside records its lookups in the draft.
    drafting_ = &draft;
    try {
        rows_->BeginLoose();
        try {
            draft.values = plan(read);
        } catch (const DbStoreError&) {
            // A store error is no decision of the planner, so it passes on to the outer handler
            // and is not kept as a refusal.
            throw;
        } catch (...) {
            // Kept with the reads that led to it, so it counts later only if those reads still
            // hold.
            draft.refusal = std::current_exception();
        }
        rows_->Commit();
    } catch (const DbStoreError&) {
        // No draft, then: the write is planned in its batch.
        rows_->Rollback();
        // A fresh draft drops the reads recorded so far, and comparable = false makes StillAsSeen
        // turn it down.
        draft = Draft{};
        draft.comparable = false;
    }
    drafting_ = nullptr;
    return draft;
}

// Repeats the recorded lookups and compares path and stored text exactly. A lookup that found
// nothing must still find nothing.
bool JsonTreeStore::StillAsSeen(const Draft& draft) {
    if (!draft.comparable) return false;
    for (const SeenRead& seen : draft.seen) {
        const auto now = rows_->GetHolder(seen.paths);
        if (now.has_value() != seen.row.has_value()) return false;
        if (now && (now->path != seen.row->path || now->value != seen.row->value)) return false;
    }
    return true;
}

std::vector<std::exception_ptr> JsonTreeStore::WriteBatch(const std::vector<BatchWrite>& writes) {
    // An entry that is still null at the end means its write went through.
    std::vector<std::exception_ptr> refusals(writes.size());
    const Reader read = [this](const DbPath& path) { return ReadInside(path); };
    // Writes [done, end) commit together; a write that meets another writer's lock after the first of them (see
    // DbBusyError) ends the transaction before it and starts the next.
    for (std::size_t done = 0; done < writes.size();) {
        done = InTransaction(true, [&] {
            // A retry runs this function again from done, so refusals from the undone attempt are
            // cleared. Those before done belong to committed writes and stay.
            std::fill(refusals.begin() + static_cast<std::ptrdiff_t>(done), refusals.end(), nullptr);
            std::vector<std::vector<std::string>> ahead;
            for (std::size_t i = done; i < writes.size(); ++i) {
                if (writes[i].draft == nullptr || !writes[i].draft->comparable) continue;
                for (const SeenRead& seen : writes[i].draft->seen) ahead.push_back(seen.paths);
            }
            // Announces together the lookups that StillAsSeen will make one by one.
            rows_->Prefetch(ahead);
            for (std::size_t i = done; i < writes.size(); ++i) {
                rows_->Savepoint();
                bool planning = false;
                try {
                    std::vector<PathValue> planned;
                    // The lookups see the earlier writes of this batch as well, so a draft those
                    // writes have overtaken fails here and its planner runs again on the current
                    // rows.
                    if (writes[i].draft != nullptr && StillAsSeen(*writes[i].draft)) {
                        // Tells the last handler below whether an exception came from the planner,
                        // be it fresh or kept in the draft.
                        planning = true;
                        if (writes[i].draft->refusal) std::rethrow_exception(writes[i].draft->refusal);
                        planning = false;
                        planned = writes[i].draft->values;
                    } else if (writes[i].plan) {
                        planning = true;
                        planned = (*writes[i].plan)(read);
                        planning = false;
                    }
                    // A write without a planner brings its values along.
                    const std::vector<PathValue>& values = writes[i].plan ? planned : *writes[i].values;
                    for (const PathValue& write : values) {
                        if (auto problem = CheckDbValue(write.value, write.path.Depth())) {
                            throw DbRefusedError(*problem);
                        }
                    }
                    WriteSession session(*rows_, indexedChild_);
                    for (const PathValue& write : values) session.Apply(write);
                    if (writes[i].check && *writes[i].check) session.Check(*writes[i].check);
                    rows_->ReleaseSavepoint();
                } catch (const DbRefusedError&) {
                    refusals[i] = std::current_exception();
                    rows_->RollbackToSavepoint();
                } catch (const DbBusyError&) {
                    // With nothing before it to commit, the first write hands the error to
                    // InTransaction. Later ones end the transaction early: if write 2 of 5 is
                    // busy, 0 and 1 are committed and the next round starts at 2. As i is then
                    // greater than done, each round moves forward.
                    if (i == done) throw;
                    rows_->RollbackToSavepoint();
                    return i;
                } catch (const DbStoreError&) {
                    // Stands before the catch-all so that a store error raised while planning is
                    // not taken for the planner's refusal.
                    throw;
                } catch (...) {
                    // A planner's refusal is its write's alone; anything else fails the whole batch.
                    if (!planning) throw;
                    refusals[i] = std::current_exception();
                    rows_->RollbackToSavepoint();
                }
            }
            return writes.size();
        });
    }
    return refusals;
}

void JsonTreeStore::Write(const std::vector<PathValue>& values, const RowCheck& check) {
    for (const PathValue& write : values) {
        // Checked before the transaction starts, so values that break the rules never reach the
        // store.
        if (auto problem = CheckDbValue(write.value, write.path.Depth())) throw DbRefusedError(*problem);
    }
    InTransaction(true, [&] {
        // Each attempt gets a new session, since the changes noted by a failed one were rolled
        // back. Values are applied in order, and a later one builds on the rows the earlier ones
        // left.
        WriteSession session(*rows_, indexedChild_);
        for (const PathValue& write : values) session.Apply(write);
        // A refusal leaves through InTransaction, which rolls back all the values together.
        if (check) session.Check(check);
    });
}

}  // namespace engine::db
