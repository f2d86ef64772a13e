#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/data/CustomLevelDataItem.h"
#include "server/LevelShareServer.h"
#include "tests/server/PostgresCluster.h"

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
    /// Opens store (see StorePool::Open) and starts serving, with site beside the API when given; fails the test if
    /// either fails.
    /// limits: none on the rates unless given, so the tests that are not about them write as fast as they like.
    explicit RunningServer(const std::string& store, std::shared_ptr<const levelshare::WebSite> site = nullptr,
                           levelshare::CorsPolicy cors = levelshare::CorsPolicy(),
                           const levelshare::ApiLimits& limits = NoRateLimits(),
                           levelshare::ServingOptions serving = levelshare::ServingOptions());
    [[nodiscard]] static levelshare::ApiLimits NoRateLimits();
    /// "http://127.0.0.1:PORT".
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    [[nodiscard]] int Port() const { return port_; }

private:
    std::unique_ptr<levelshare::LevelShareServer> server_;
    int port_ = -1;
};

/// An answer read off the socket as it came.
struct RawAnswer {
    int status = 0;                                   ///< 0 when no status line came
    std::multimap<std::string, std::string> headers;  ///< names in lower case
    std::string body;
    /// The value of the header (first of that name), or "" without one.
    [[nodiscard]] std::string Header(const std::string& lowerName) const;
};

/// Sends request (bytes exactly as given, e.g. a request line no client library would send) to 127.0.0.1:port and
/// reads until the server closes the connection (within a few seconds).
RawAnswer RawExchange(int port, const std::string& request);

/// prefix followed by n ("L7"). Built by appending: GCC 12 warns wrongly about "literal" + string at -O2.
std::string Numbered(std::string_view prefix, int n);
/// text in double quotes (a JSON string when text needs no escaping).
std::string Quoted(const std::string& text);

/// The secret of test device n, as the game makes them (32 bytes in unpadded base64url).
std::string DeviceSecret(int n);
/// A small level a bounce-by-bounce climb wins: four bounce blocks up to the win rope (the top one at topX, so
/// another topX makes other blocks of the same count).
game::CustomLevelDataItem Steps(float topX = 3.0f);

/// The value of device n's Authorization header: "Bearer <secret>".
std::string Bearer(int n);

/// A level in the uploaded form with `blocks` bounce blocks and a win rope on top.
std::string LevelJson(const std::string& name, int blocks, int magicNumber, const std::string& author = "Guest123456");

}  // namespace test
