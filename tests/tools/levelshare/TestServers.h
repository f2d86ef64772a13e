#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/tools/levelshare/PostgresCluster.h"
#include "tools/levelshare-server/LevelShareServer.h"

namespace test {

/// Where a test's server keeps its tree.
enum class StoreKind { Sqlite, Postgres };

/// "Sqlite" or "Postgres", for parameterised test names.
std::string StoreKindName(const testing::TestParamInfo<StoreKind>& info);

/// A temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A new, empty store of the kind: a SQLite file in folder, or a new database of the shared PostgreSQL cluster
/// (which the caller has made sure exists).
std::string FreshStore(StoreKind kind, const TempFolder& folder);

/// A level-share server on a free loopback port, serving on a thread of its own until destroyed.
class RunningServer {
public:
    /// Opens store (see StorePool::Open) and starts serving; fails the test if either fails.
    explicit RunningServer(const std::string& store);
    /// "http://127.0.0.1:PORT".
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    [[nodiscard]] int Port() const { return port_; }

private:
    std::unique_ptr<levelshare::LevelShareServer> server_;
    int port_ = -1;
};

/// prefix followed by n ("L7"). Built by appending: GCC 12 warns wrongly about "literal" + string at -O2.
std::string Numbered(std::string_view prefix, int n);
/// text in double quotes (a JSON string when text needs no escaping).
std::string Quoted(const std::string& text);

/// A level in the uploaded form with `blocks` bounce blocks and a win rope on top.
std::string LevelJson(const std::string& name, int blocks, int magicNumber, const std::string& author = "Guest123456");

}  // namespace test
