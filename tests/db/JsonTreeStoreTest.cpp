#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "db/JsonTreeStore.h"
#include "db/SqliteRowStore.h"
#include "server/PostgresRowStore.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DbJson;
using engine::db::DbPath;
using engine::db::JsonTreeStore;
using test::StoreKind;

DbPath P(std::string_view text) {
    return DbPath::Parse(text).value();
}

DbJson J(std::string_view text) {
    return DbJson::parse(text);
}

// The same tree semantics on every row store: SQLite (the embedded client and the default server store) and
// PostgreSQL (the server store that several processes share).
class JsonTreeStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres) REQUIRE_POSTGRES_OR_SKIP();
        spec_ = test::FreshStore(GetParam(), folder_);
        store_ = OpenStore("magicNumber");
    }

    std::unique_ptr<JsonTreeStore> OpenStore(std::string_view indexed) {
        std::unique_ptr<engine::db::RowStore> rows;
        if (GetParam() == StoreKind::Postgres) {
            rows = std::make_unique<levelshare::PostgresRowStore>(spec_);
        } else {
            rows = std::make_unique<engine::db::SqliteRowStore>(spec_);
        }
        auto store = std::make_unique<JsonTreeStore>(std::move(rows), DbPath::Parse(indexed).value());
        store->Open();
        return store;
    }

    void Set(std::string_view path, std::string_view json) { store_->Write({{P(path), J(json)}}); }
    // Each read is made both ways, as a tree and as the text the server sends, which must agree.
    DbJson Get(std::string_view path) {
        DbJson tree = store_->Read(P(path));
        EXPECT_EQ(J(store_->ReadText(P(path))), tree) << path;
        return tree;
    }
    DbJson Query(std::string_view path, std::string_view orderBy, std::optional<int64_t> limit) {
        DbJson tree = store_->Query(P(path), P(orderBy), limit);
        EXPECT_EQ(J(store_->QueryText(P(path), P(orderBy), limit)), tree) << path;
        return tree;
    }

    test::TempFolder folder_;
    std::string spec_;
    std::unique_ptr<JsonTreeStore> store_;
};

TEST_P(JsonTreeStoreTest, ReadsBackWhatWasWrittenAtEveryDepth) {
    Set("", R"({"custom-levels":{"k1":{"name":"A","magicNumber":3},"k2":{"name":"B"}},"count":2,"list":[1,2]})");
    EXPECT_EQ(Get("custom-levels/k1"), J(R"({"name":"A","magicNumber":3})"));
    EXPECT_EQ(Get("custom-levels/k1/name"), J(R"("A")"));
    EXPECT_EQ(Get("count"), J("2"));
    EXPECT_EQ(Get("list/1"), J("2"));
    EXPECT_TRUE(Get("custom-levels/k1/name/deeper").is_null());
    EXPECT_TRUE(Get("missing/a/b").is_null());
    EXPECT_EQ(Get("custom-levels"), J(R"({"k1":{"name":"A","magicNumber":3},"k2":{"name":"B"}})"));
    // Member order inside a node is kept as written.
    Set("custom-levels/k3", R"({"zeta":1,"alpha":2})");
    EXPECT_EQ(Get("custom-levels/k3").dump(), R"({"zeta":1,"alpha":2})");
}

TEST_P(JsonTreeStoreTest, SettingReplacesTheWholeNodeAndNullRemovesIt) {
    Set("custom-levels/k1", R"({"name":"A","listBlocks":[{"id":0}],"author":"x","magicNumber":5})");
    Set("custom-levels/k1", R"({"name":"B","magicNumber":9})");
    EXPECT_EQ(Get("custom-levels/k1"), J(R"({"name":"B","magicNumber":9})"));

    Set("custom-levels/k1/name", "null");
    EXPECT_EQ(Get("custom-levels/k1"), J(R"({"magicNumber":9})"));
    Set("custom-levels/k1/magicNumber", "null");
    EXPECT_TRUE(Get("custom-levels/k1").is_null());
    EXPECT_TRUE(Get("custom-levels").is_null());

    // Null members and emptied objects are not kept.
    Set("a", R"({"b":{"c":null},"d":{}})");
    EXPECT_TRUE(Get("a").is_null());
    Set("a", R"({"b":{"c":null,"e":1}})");
    EXPECT_EQ(Get(""), J(R"({"a":{"b":{"e":1}}})"));
}

TEST_P(JsonTreeStoreTest, WritingBelowAPlainValueReplacesItAndAboveRemovesWhatWasBelow) {
    Set("a", "5");
    Set("a/b/c", "1");
    EXPECT_EQ(Get("a"), J(R"({"b":{"c":1}})"));
    Set("a", R"("text")");
    EXPECT_EQ(Get("a"), J(R"("text")"));
    EXPECT_TRUE(Get("a/b").is_null());
    // Removing below a plain value leaves it alone.
    Set("a/x", "null");
    EXPECT_EQ(Get("a"), J(R"("text")"));
    // A path into an array turns it into the object of its elements.
    Set("list", "[10,20,30]");
    Set("list/1", "21");
    EXPECT_EQ(Get("list"), J(R"({"0":10,"1":21,"2":30})"));
    Set("", "7");
    EXPECT_EQ(Get(""), J("7"));
    EXPECT_TRUE(Get("list").is_null());
}

TEST_P(JsonTreeStoreTest, AMultiPathWriteIsOneTransactionAndARefusedRowKeepsEverything) {
    Set("custom-levels", R"({"k1":{"magicNumber":1},"k2":{"magicNumber":2}})");
    store_->Write({{P("custom-levels/k1/magicNumber"), J("10")}, {P("custom-levels/k2/magicNumber"), J("20")}});
    EXPECT_EQ(Get("custom-levels"), J(R"({"k1":{"magicNumber":10},"k2":{"magicNumber":20}})"));

    std::vector<std::string> seen;
    const auto refuseK2 = [&](const DbPath& row, const DbJson* value) -> std::optional<std::string> {
        seen.push_back(row.ToString() + (value ? "=" + value->dump() : " removed"));
        if (row.Key() == "k2") return "k2 is frozen";
        return std::nullopt;
    };
    EXPECT_THROW(
        store_->Write({{P("custom-levels/k1/magicNumber"), J("11")}, {P("custom-levels/k2"), J("null")}}, refuseK2),
        engine::db::DbRefusedError);
    EXPECT_EQ(Get("custom-levels"), J(R"({"k1":{"magicNumber":10},"k2":{"magicNumber":20}})"));
    EXPECT_EQ(seen, (std::vector<std::string>{R"(custom-levels/k1={"magicNumber":11})", "custom-levels/k2 removed"}));

    // Replacing the collection shows the check every row it removes.
    seen.clear();
    EXPECT_THROW(store_->Write({{P("custom-levels"), J(R"({"k1":{"magicNumber":1}})")}}, refuseK2),
                 engine::db::DbRefusedError);
    EXPECT_EQ(Get("custom-levels/k2"), J(R"({"magicNumber":20})"));
}

TEST_P(JsonTreeStoreTest, QueriesOrderChildrenByAChildAsHostedDatabasesDo) {
    // Missing first, then false, true, numbers, strings (byte order), objects; ties by key.
    Set("custom-levels", R"({
        "n5":{"magicNumber":5}, "n-1":{"magicNumber":-1.5}, "s-b":{"magicNumber":"b"}, "s-B":{"magicNumber":"B"},
        "none":{"other":1}, "t":{"magicNumber":true}, "f":{"magicNumber":false}, "o":{"magicNumber":{"x":1}},
        "n5-tie":{"magicNumber":5}, "plain":3, "n100":{"magicNumber":100}, "null2":{"name":"z"}})");
    const std::vector<std::string> expected = {"none", "null2",  "plain", "f",   "t",   "n-1",
                                               "n5",   "n5-tie", "n100",  "s-B", "s-b", "o"};
    const auto keysOf = [](const DbJson& result) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : result.items()) keys.push_back(key);
        return keys;
    };
    // The indexed child, a child the database orders from the JSON, and the same data one level deeper (ordered
    // in memory) must all agree.
    EXPECT_EQ(keysOf(Query("custom-levels", "magicNumber", std::nullopt)), expected);
    const DbJson firstThree = Query("custom-levels", "magicNumber", 3);
    EXPECT_EQ(keysOf(firstThree), (std::vector<std::string>{"none", "null2", "plain"}));
    EXPECT_EQ(firstThree["plain"], J("3"));
    EXPECT_TRUE(Query("nothing-here", "magicNumber", 5).is_null());

    Set("deep/custom-levels", Get("custom-levels").dump());
    EXPECT_EQ(keysOf(Query("deep/custom-levels", "magicNumber", std::nullopt)), expected);
    store_.reset();
    store_ = OpenStore("name");
    EXPECT_EQ(keysOf(Query("custom-levels", "magicNumber", std::nullopt)), expected);
}

TEST_P(JsonTreeStoreTest, TheIndexFollowsRewritesAndAChangedIndexedChild) {
    for (int i = 0; i < 30; ++i) {
        Set("custom-levels/k" + std::to_string(i), R"({"magicNumber":)" + std::to_string(1000 - i) + "}");
    }
    auto first = Query("custom-levels", "magicNumber", 2);
    EXPECT_EQ(first.begin().key(), "k29");
    // The batch's magic numbers are rewritten: the order follows at once.
    store_->Write({{P("custom-levels/k29/magicNumber"), J("5000")}, {P("custom-levels/k28/magicNumber"), J("4000")}});
    first = Query("custom-levels", "magicNumber", 2);
    EXPECT_EQ(first.begin().key(), "k27");

    // Reopened with another indexed child, the index is rebuilt for it.
    store_.reset();
    store_ = OpenStore("rank");
    Set("custom-levels/k0/rank", "-1");
    EXPECT_EQ(Query("custom-levels", "rank", 1).begin().key(), "k1");  // missing sorts first
    store_.reset();
    store_ = OpenStore("magicNumber");
    EXPECT_EQ(Query("custom-levels", "magicNumber", 1).begin().key(), "k27");
}

TEST_P(JsonTreeStoreTest, ABatchStoresEachWriteOrRefusesItAlone) {
    const std::vector<engine::db::PathValue> first = {{P("custom-levels/a"), J(R"({"magicNumber":1})")}};
    const std::vector<engine::db::PathValue> refused = {{P("custom-levels/a/magicNumber"), J("99")},
                                                        {P("custom-levels/b"), J(R"({"bad":true})")}};
    const std::vector<engine::db::PathValue> third = {{P("custom-levels/a/name"), J(R"("A")")}};
    const JsonTreeStore::RowCheck noBad = [](const DbPath&, const DbJson* value) -> std::optional<std::string> {
        if (value != nullptr && value->contains("bad")) return "bad row";
        return std::nullopt;
    };
    const auto refusals = store_->WriteBatch({{&first, &noBad}, {&refused, &noBad}, {&third, nullptr}});
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_FALSE(refusals[0]);
    EXPECT_THROW(std::rethrow_exception(refusals[1]), engine::db::DbRefusedError);
    EXPECT_FALSE(refusals[2]);
    // The refused write left nothing, not even its first value; the writes around it see each other.
    EXPECT_EQ(Get("custom-levels"), J(R"({"a":{"magicNumber":1,"name":"A"}})"));
}

TEST(SqliteTreeStore, AQueryLeavesOutADamagedRowAndReadingItAloneReportsIt) {
    test::TempFolder folder;
    const std::string file = (folder.Path() / "tree.db").string();
    {
        JsonTreeStore store(std::make_unique<engine::db::SqliteRowStore>(file), P("magicNumber"));
        store.Open();
        store.Write(
            {{P("custom-levels"), J(R"({"a":{"magicNumber":1},"b":{"magicNumber":2},"c":{"magicNumber":3}})")}});
    }
    // What a damaged file or another writer may leave: text that is not JSON.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, R"(UPDATE nodes SET value = '{"magicNumber":NaN}' WHERE path = 'custom-levels/b')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    JsonTreeStore store(std::make_unique<engine::db::SqliteRowStore>(file), P("magicNumber"));
    store.Open();
    const DbJson first = store.Query(P("custom-levels"), P("magicNumber"), 25);
    EXPECT_EQ(first, J(R"({"a":{"magicNumber":1},"c":{"magicNumber":3}})"));
    EXPECT_EQ(J(store.QueryText(P("custom-levels"), P("magicNumber"), 25)), first);
    EXPECT_THROW((void)store.Read(P("custom-levels/b")), engine::db::DbStoreError);
    EXPECT_THROW((void)store.ReadText(P("custom-levels/b")), engine::db::DbStoreError);
    EXPECT_THROW((void)store.ReadText(P("custom-levels")), engine::db::DbStoreError);
}

TEST(SqliteTreeStore, ABigStoreIsReadInTimeLinearInItsRows) {
    // Joined into a tree one member at a time, 20,000 levels took minutes; as text, well under a second.
    constexpr int kLevels = 20000;
    test::TempFolder folder;
    JsonTreeStore store(std::make_unique<engine::db::SqliteRowStore>((folder.Path() / "big.db").string()),
                        P("magicNumber"));
    store.Open();
    std::vector<engine::db::PathValue> levels;
    for (int i = 0; i < kLevels; ++i) {
        levels.push_back({P("custom-levels/k" + std::to_string(i)),
                          J(R"({"name":"L","magicNumber":)" + std::to_string(kLevels - i) + "}")});
    }
    levels.push_back({P("count"), J("5")});
    levels.push_back({P("other/a"), J(R"({"x":[1,2]})")});
    store.Write(levels);

    const auto all = nlohmann::json::parse(store.ReadText(P("custom-levels")));
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(all["k7"]["magicNumber"], kLevels - 7);
    const auto root = nlohmann::json::parse(store.ReadText(P("")));
    EXPECT_EQ(root["custom-levels"].size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(root["count"], 5);
    EXPECT_EQ(root["other"], nlohmann::json::parse(R"({"a":{"x":[1,2]}})"));
    const DbJson first = J(store.QueryText(P("custom-levels"), P("magicNumber"), 3));
    EXPECT_EQ(first.dump(), R"({"k19999":{"name":"L","magicNumber":1},"k19998":{"name":"L","magicNumber":2},)"
                            R"("k19997":{"name":"L","magicNumber":3}})");
}

INSTANTIATE_TEST_SUITE_P(RowStores, JsonTreeStoreTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         test::StoreKindName);

}  // namespace
