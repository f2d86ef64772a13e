#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/EmbeddedDatabase.h"

namespace onlinetest {

using engine::db::DataSnapshot;
using engine::db::DbAvailability;
using engine::db::DbJson;
using engine::db::DbTask;
using engine::db::DbTaskSource;
using engine::db::DbUnit;

/// An embedded database (its tasks complete on its worker thread, as every client's do) that a test can watch
/// and steer: it counts the reads and updates asked of it, can hold reads until the test lets them go, fail the
/// next call of a kind, or answer the start-up check with a status of its choosing.
class ControlledDatabase final : public engine::db::Database {
public:
    explicit ControlledDatabase(const std::filesystem::path& file = ":memory:")
        : inner_(std::make_unique<engine::db::EmbeddedDatabase>(file, "magicNumber")) {}
    ~ControlledDatabase() override {
        CloseGate();
        for (auto& held : held_) held.cancel();
    }

    /// The database under it, for writing straight into the store and reading it back.
    [[nodiscard]] engine::db::Database& Inner() { return *inner_; }

    /// What the start-up check answers; empty: the inner database's answer.
    std::optional<DbAvailability> availability;
    /// The next read, write (set or push) or update fails with this text (each is used once).
    std::optional<std::string> failNextGet, failNextSet, failNextUpdate;
    /// While set, reads (or sets, or the start-up check) wait until Release.
    bool holdGets = false, holdSets = false, holdCheck = false;

    int gets = 0;                                        ///< reads and queries asked for
    int queries = 0;                                     ///< queries (ordered reads, as a download asks) asked for
    int sets = 0;                                        ///< sets and pushes asked for
    std::vector<std::string> setPaths;                   ///< the path of every set asked for
    std::vector<std::map<std::string, DbJson>> updates;  ///< every multi-path update, relative paths as given

    /// Lets every held call go to the inner database.
    void Release() {
        std::deque<Held> held;
        held.swap(held_);
        for (auto& h : held) h.start();
    }
    void ReleaseGets() { Release(); }

    DbTask<DbAvailability> CheckAvailability() override {
        if (availability) {
            DbTaskSource<DbAvailability> source;
            source.Succeed(*availability);
            return source.Task();
        }
        if (holdCheck) return Hold<DbAvailability>([this] { return inner_->CheckAvailability(); });
        return inner_->CheckAvailability();
    }

private:
    struct Held {
        std::function<void()> start;
        std::function<void()> cancel;
    };

    template <class T>
    static DbTask<T> Failed(std::optional<std::string>& reason) {
        std::string why = std::move(*reason);
        reason.reset();
        return DbTaskSource<T>::Failed(std::move(why));
    }

    [[nodiscard]] engine::db::DbReference At(const engine::db::DbPath& path) const {
        return inner_->GetReference(path.ToString());
    }

    /// A task of the caller's own, completed on the inner worker once call() is let go.
    template <class T>
    DbTask<T> Hold(std::function<DbTask<T>()> call) {
        auto source = std::make_shared<DbTaskSource<T>>();
        held_.push_back({[source, call] {
                             call().ContinueWith([source](const DbTask<T>& done) {
                                 if (done.IsSucceeded()) {
                                     source->Succeed(done.Result());
                                 } else {
                                     source->Fail(done.Error());
                                 }
                             });
                         },
                         [source] { source->Cancel(); }});
        return source->Task();
    }

    DbTask<DbUnit> DoSet(const engine::db::DbPath& path, DbJson value) override {
        ++sets;
        setPaths.push_back(path.ToString());
        if (failNextSet) return Failed<DbUnit>(failNextSet);
        const engine::db::DbReference ref = At(path);
        auto call = [ref, value] { return ref.SetValue(value); };
        return holdSets ? Hold<DbUnit>(call) : call();
    }
    DbTask<std::string> DoPush(const engine::db::DbPath& path, DbJson value) override {
        ++sets;
        if (failNextSet) return Failed<std::string>(failNextSet);
        return At(path).PushRawJsonValue(engine::db::DumpDbJson(value));
    }
    DbTask<DbUnit> DoUpdate(const engine::db::DbPath& base, std::vector<engine::db::PathValue> values) override {
        std::map<std::string, DbJson> map;
        for (auto& v : values) map[v.path.ToString()] = std::move(v.value);
        updates.push_back(map);
        if (failNextUpdate) return Failed<DbUnit>(failNextUpdate);
        return At(base).UpdateChildren(map);
    }
    DbTask<DataSnapshot> DoGet(const engine::db::DbPath& path, std::optional<engine::db::DbQuerySpec> query) override {
        ++gets;
        if (query) ++queries;
        if (failNextGet) return Failed<DataSnapshot>(failNextGet);
        const engine::db::DbReference ref = At(path);
        auto read = [ref, query] {
            if (!query) return ref.GetValue();
            engine::db::DbQuery q = ref.OrderByChild(query->orderByChild.ToString());
            return query->limitToFirst ? q.LimitToFirst(*query->limitToFirst).GetValue() : q.GetValue();
        };
        return holdGets ? Hold<DataSnapshot>(read) : read();
    }

    std::unique_ptr<engine::db::EmbeddedDatabase> inner_;
    std::deque<Held> held_;
};

}  // namespace onlinetest
