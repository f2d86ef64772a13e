#include "tests/tools/levelshare/TestServers.h"

#include <unistd.h>

#include <atomic>

#include "engine/db/DbValue.h"

namespace test {

std::string StoreKindName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("upbounce-db-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string FreshStore(StoreKind kind, const TempFolder& folder) {
    static std::atomic<int> files{0};
    if (kind == StoreKind::Postgres) return PostgresCluster::Shared()->NewDatabase();
    return (folder.Path() / ("store-" + std::to_string(files++) + ".sqlite")).string();
}

RunningServer::RunningServer(const std::string& store) {
    std::string error;
    auto stores = levelshare::StorePool::Open(store, 4, error);
    if (!stores) {
        ADD_FAILURE() << "cannot open the store: " << error;
        return;
    }
    server_ = std::make_unique<levelshare::LevelShareServer>(std::move(stores));
    port_ = server_->Bind("127.0.0.1", 0);
    if (port_ <= 0) {
        ADD_FAILURE() << "cannot bind a loopback port";
        return;
    }
    server_->Start();
}

std::string Numbered(std::string_view prefix, int n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string LevelJson(const std::string& name, int blocks, int magicNumber, const std::string& author) {
    engine::db::DbJson level = engine::db::DbJson::object();
    level["name"] = name;
    level["listBlocks"] = engine::db::DbJson::array();
    for (int i = 0; i < blocks; ++i) {
        level["listBlocks"].push_back({{"id", 0}, {"pos", {{"x", 0.5 * i}, {"y", -4.0 + i}}}});
    }
    level["listBlocks"].push_back({{"id", 14}, {"pos", {{"x", 0.0}, {"y", 6.5 + blocks}}}});
    level["author"] = author;
    level["magicNumber"] = magicNumber;
    return engine::db::DumpDbJson(level);
}

}  // namespace test
