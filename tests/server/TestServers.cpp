/*
 * Sets up the surroundings a server test runs in and gives it content to send. FreshStore yields a
 * store in a TempFolder or in the shared PostgreSQL cluster, RunningServer opens it and serves it
 * on a loopback port, and the test talks to that port through a client library or, byte for byte,
 * through RawExchange. Secrets, levels and names are derived from their arguments alone, so two
 * calls with the same arguments agree. The shared state here is a pair of atomic counters that
 * keep folders and SQLite files apart. A TempFolder has to outlive the server whose SQLite file
 * lies in it.
 */
#include "tests/server/TestServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>

#include "db/DbValue.h"
#include "engine/log/Log.h"
#include "game/data/ByteCoding.h"

namespace test {

// Byte i is n * 31 + i cut to eight bits, so device 1 gets 31, 32, up to 62. The 32 bytes make 44
// base64 characters, of which the last is padding, leaving 43.
std::string DeviceSecret(int n) {
    std::vector<uint8_t> bytes(32);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(n * 31 + static_cast<int>(i));
    std::string text = game::bytecode::ToBase64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    // The two characters in which base64url differs from plain base64.
    for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

// Only the fourth block moves with topX: Steps(-3.0f) has the same five entries as Steps() but
// another content, so a proof for one does not belong to the other.
game::CustomLevelDataItem Steps(float topX) {
    game::CustomLevelDataItem level;
    level.name = "Steps";
    const game::BuildingBlockId A = game::BuildingBlockId::BounceBlockAzure;
    level.listBlocks = {
        {A, {0, 0}}, {A, {1.5f, 3}}, {A, {3, 6}}, {A, {topX, 6}}, {game::BuildingBlockId::RopeWin, {3, 9}}};
    return level;
}

std::string Bearer(int n) {
    return "Bearer " + DeviceSecret(n);
}

std::string StoreKindName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running at the same time apart, the counter keeps folders
    // within one program apart.
    path_ = std::filesystem::temp_directory_path() /
            ("upbounce-db-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A process that ended without cleaning up may have had the same id, so whatever lies under
    // this name goes first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The overload taking an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string FreshStore(StoreKind kind, const TempFolder& folder) {
    // Numbered across all folders, so two stores asked for in one folder get different files.
    static std::atomic<int> files{0};
    if (kind == StoreKind::Postgres) return PostgresCluster::Shared()->NewDatabase();
    return (folder.Path() / ("store-" + std::to_string(files++) + ".sqlite")).string();
}

levelshare::ApiLimits RunningServer::NoRateLimits() {
    levelshare::ApiLimits limits;
    limits.writesPerMinute = 0;
    limits.requestsPerMinute = 0;
    limits.dailyRunsPerMinute = 0;
    return limits;
}

RunningServer::RunningServer(const std::string& store, std::shared_ptr<const levelshare::WebSite> site,
                             levelshare::CorsPolicy cors, const levelshare::ApiLimits& limits,
                             levelshare::ServingOptions serving) {
    // A line per request from every test's server would bury the test's own output; the access log's test runs
    // the program.
    engine::log::SetLevel(engine::log::Level::Warn);
    // Either early return below leaves the server null and the port at -1. The failures are added
    // with ADD_FAILURE because gtest's ASSERT macros cannot be used in a constructor.
    std::string error;
    auto stores = levelshare::StorePool::Open(store, 4, error);
    if (!stores) {
        ADD_FAILURE() << "cannot open the store: " << error;
        return;
    }
    server_ = std::make_unique<levelshare::LevelShareServer>(std::move(stores), std::move(site), std::move(cors),
                                                             std::move(serving));
    server_->SetLimits(limits);
    // Port 0 lets the system pick a free one, so servers of several tests can run side by side.
    // Binding comes before Start, so Port() and Url() are valid once the constructor returns.
    port_ = server_->Bind("127.0.0.1", 0);
    if (port_ <= 0) {
        ADD_FAILURE() << "cannot bind a loopback port";
        return;
    }
    server_->Start();
}

std::string RawAnswer::Header(const std::string& lowerName) const {
    const auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

// When connecting, sending or reading the head fails, the answer comes back with status 0 and
// nothing else set.
RawAnswer RawExchange(int port, const std::string& request) {
    RawAnswer answer;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return answer;
    // Five seconds for each single send or recv, not for the whole exchange.
    timeval timeout{5, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string received;
    // MSG_NOSIGNAL turns a connection closed by the server into a failed send instead of a signal
    // that would end the test program. A request sent only in part counts as not sent, and nothing
    // is read.
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(socket, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[65536];
        // Ends at 0 when the server closes, or at -1 on an error or timeout; what had arrived by
        // then is still parsed.
        for (ssize_t n = 0; (n = recv(socket, buffer, sizeof buffer, 0)) > 0;) received.append(buffer, n);
    }
    close(socket);
    const std::size_t headEnd = received.find("\r\n\r\n");
    if (!received.starts_with("HTTP/1.") || headEnd == std::string::npos) return answer;
    // Reads the digits after the first space: "HTTP/1.1 404 Not Found" gives 404.
    answer.status = std::atoi(received.c_str() + received.find(' ') + 1);
    answer.body = received.substr(headEnd + 4);
    std::size_t line = received.find("\r\n") + 2;
    // The last field ends exactly at headEnd, so the next start is headEnd + 2 and the loop stops.
    // A head without fields starts there already.
    while (line < headEnd) {
        const std::size_t end = received.find("\r\n", line);
        const std::string field = received.substr(line, end - line);
        const std::size_t colon = field.find(':');
        std::string name = field.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        // Leading spaces are dropped; a field with nothing after them is kept with an empty value.
        const std::size_t value = field.find_first_not_of(' ', colon + 1);
        answer.headers.emplace(name, value == std::string::npos ? std::string() : field.substr(value));
        line = end + 2;
    }
    return answer;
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
    // Block i sits at x = i / 2 and y = i - 4. With 5 blocks the highest is at y = 0 and the rope
    // at 11.5, and listBlocks holds 6 entries.
    for (int i = 0; i < blocks; ++i) {
        level["listBlocks"].push_back({{"id", 0}, {"pos", {{"x", 0.5 * i}, {"y", -4.0 + i}}}});
    }
    level["listBlocks"].push_back({{"id", 14}, {"pos", {{"x", 0.0}, {"y", 6.5 + blocks}}}});
    level["author"] = author;
    level["magicNumber"] = magicNumber;
    return engine::db::DumpDbJson(level);
}

}  // namespace test
