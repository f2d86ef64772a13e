// What hostile connections may cost the server: slow and idle clients wait without a thread and are cut at their
// deadline, one address holds a bounded number of connections, compressed bodies are never inflated, and a port
// another server listens on is refused.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "tests/server/TestServers.h"

namespace {

using namespace std::chrono_literals;

// A client socket connected to the server from one of the loopback addresses (127.0.0.2 is another client
// than 127.0.0.1 to the server).
class Peer {
public:
    // Binding to the from address before connecting is what makes the server see that address as
    // the client's. The local port stays 0, so the system picks a free one. A failed step throws
    // nothing and only leaves Connected false.
    Peer(int port, const char* from) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
                     connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
    }
    ~Peer() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    [[nodiscard]] bool Connected() const { return connected_; }
    // The server may already have cut the connection. MSG_NOSIGNAL then turns the write into an
    // ignored error, where SIGPIPE would end the test program.
    void Send(const std::string& bytes) const { (void)send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // What the server sent within wait, and whether it then closed the connection.
    std::pair<std::string, bool> Received(std::chrono::milliseconds wait) const {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + wait;
        // Returns early only when the connection ends; on one that stays open it takes the whole
        // wait, even after an answer has arrived. Each poll lasts at most 20 ms, so the time limit
        // is checked regularly.
        while (std::chrono::steady_clock::now() < until) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            // 0 means that the server closed the connection and a negative result that it failed,
            // for instance by a reset. Data was reported as ready, so both count as closed.
            if (n <= 0) return {got, true};
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return {got, false};
    }

private:
    int fd_;
    bool connected_ = false;
};

std::string Address(int n) {
    return "127.0.0." + std::to_string(n);
}

class ServingLimitsTest : public testing::Test {
protected:
    // The rate limits are off so that the many requests of a test meet only the limits given in
    // serving. The level stored here gives later reads something to find.
    std::unique_ptr<test::RunningServer> Start(levelshare::ServingOptions serving) {
        auto server = std::make_unique<test::RunningServer>(test::FreshStore(test::StoreKind::Sqlite, folder_), nullptr,
                                                            levelshare::CorsPolicy(),
                                                            test::RunningServer::NoRateLimits(), serving);
        httplib::Client client(server->Url());
        const auto put = client.Put("/custom-levels/kept.json", {{"Authorization", test::Bearer(1)}},
                                    test::LevelJson("Kept", 5, 3), "application/json");
        EXPECT_TRUE(put && put->status == 200);
        return server;
    }

    // Belongs to the fixture and so outlives the server, which is a local variable of the test
    // body.
    test::TempFolder folder_;
};

TEST_F(ServingLimitsTest, SlowAndIdleClientsDoNotDelayOtherClientsAndSlowOnesAreCutAtTheirDeadline) {
    levelshare::ServingOptions serving;
    serving.limits.requestDeadline = 1500ms;
    serving.cacheAge = 0ms;  // every probe reaches the store
    const auto server = Start(serving);
    std::vector<std::unique_ptr<Peer>> idle;
    for (int i = 0; i < 2000; ++i) idle.push_back(std::make_unique<Peer>(server->Port(), Address(2 + i / 250).c_str()));
    std::vector<std::unique_ptr<Peer>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<Peer>(server->Port(), Address(20).c_str()));
        // The blank line that ends the headers is missing, so the server has to keep waiting for
        // the rest of the request.
        slow.back()->Send("GET /custom-levels.json HTTP/1.1\r\nHost: x\r\n");
    }
    for (const auto& peer : idle) ASSERT_TRUE(peer->Connected());

    // The slow clients send a header line every 300 ms, past their deadline; a probe reads meanwhile.
    for (int round = 0; round < 8; ++round) {
        // Eight rounds with a pause of 300 ms take at least 2.4 seconds, well past the deadline of
        // 1.5. Because each client keeps sending, a limit on silence alone would not cut it; the
        // deadline has to cover the request as a whole.
        for (const auto& peer : slow) peer->Send("X-Slow: 1\r\n");
        httplib::Client probe(server->Url());
        const auto start = std::chrono::steady_clock::now();
        const auto got = probe.Get("/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25");
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(got && got->status == 200) << "round " << round;
        // The bound is shorter than the slow clients' deadline, so a probe that had to wait for
        // them to be cut would fail in the first round.
        EXPECT_LT(took, 1s) << "round " << round;
        std::this_thread::sleep_for(300ms);
    }
    int cut = 0;
    for (const auto& peer : slow) {
        const auto [answer, closed] = peer->Received(500ms);
        // A cut client may have received the 408 answer or nothing at all, as a connection can be
        // reset before the answer is read. Any other answer does not count.
        if (closed && (answer.empty() || answer.starts_with("HTTP/1.1 408"))) ++cut;
    }
    EXPECT_EQ(cut, 200);
    // Idle connections stay until their idle time is up: they cost the server no thread meanwhile.
    for (int i = 0; i < 2000; i += 250) EXPECT_FALSE(idle[i]->Received(50ms).second) << i;
}

TEST_F(ServingLimitsTest, OneAddressHoldsABoundedNumberOfConnections) {
    levelshare::ServingOptions serving;
    serving.limits.connectionsPerAddress = 3;
    const auto server = Start(serving);
    std::vector<std::unique_ptr<Peer>> held;
    for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<Peer>(server->Port(), "127.0.0.2"));
    // Connection: close makes the server end the connection after its answer, so Received returns
    // then and does not use up its whole wait.
    const std::string get = "GET /custom-levels/kept/name.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    {
        Peer over(server->Port(), "127.0.0.2");
        // This fourth connection sends nothing, so the refusal has to come on connecting and not
        // in answer to a request.
        const auto [answer, closed] = over.Received(2s);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 429")) << answer;
        EXPECT_NE(answer.find("Retry-After:"), std::string::npos) << answer;
        EXPECT_TRUE(closed);
    }
    EXPECT_EQ(test::RawExchange(server->Port(), get).status, 200) << "another address is served";
    // Once one closes, the address may connect again (the server notices the close a moment later).
    held.pop_back();
    bool servedAgain = false;
    for (int attempt = 0; attempt < 40 && !servedAgain; ++attempt) {
        // A refused attempt is closed at the end of its round, so the retries do not pile up and
        // fill the limit themselves.
        Peer again(server->Port(), "127.0.0.2");
        again.Send(get);
        servedAgain = again.Received(2s).first.starts_with("HTTP/1.1 200");
        if (!servedAgain) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(servedAgain);
}

// bytes zeros, compressed as format (windowBits 15 + 16: gzip; 15: zlib's deflate).
std::string CompressedZeros(std::size_t bytes, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    // Feeds whole blocks of 1 MiB and then makes one more round without input to finish the
    // stream. For 256 MiB that is 256 blocks and a finishing round. A size that is no multiple of
    // 1 MiB is rounded down: 1.5 MiB yields 1 MiB of zeros.
    for (std::size_t fed = 0; fed <= bytes; fed += zeros.size()) {
        const bool last = fed + zeros.size() > bytes;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = last ? 0 : static_cast<uInt>(zeros.size());
        // A completely filled buffer means that more output may be waiting, so deflate is called
        // again until it leaves some space free.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

TEST_F(ServingLimitsTest, CompressedBodiesAreRefusedUnread) {
    const auto server = Start({});
    // The names of content codings are not case-sensitive, so GZIP has to be refused like gzip.
    const std::pair<const char*, int> codings[] = {{"gzip", 15 + 16}, {"deflate", 15}, {"GZIP", 15 + 16}};
    for (const auto& [coding, windowBits] : codings) {
        SCOPED_TRACE(coding);
        // 256 MB of zeros in a body of about 250 KB, under the size limit.
        const std::string bomb = CompressedZeros(std::size_t{256} << 20, windowBits);
        // With the body below 262144 bytes, the refusal is due to the coding and not to the size.
        ASSERT_LT(bomb.size(), 262144u);
        const auto answer =
            test::RawExchange(server->Port(),
                              "PUT /custom-levels/bomb.json HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                              "Content-Encoding: " +
                                  std::string(coding) + "\r\nContent-Length: " + std::to_string(bomb.size()) +
                                  "\r\nConnection: close\r\n\r\n" + bomb);
        EXPECT_EQ(answer.status, 415);
        EXPECT_NE(answer.body.find("\"error\""), std::string::npos) << answer.body;
    }
    const auto stored = test::RawExchange(
        server->Port(), "GET /custom-levels/bomb.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(stored.status, 200);
    // null means that there is no such level, so the refused uploads left nothing in the store.
    EXPECT_EQ(stored.body, "null");
}

TEST(ServingPort, ASecondServerOnABusyPortIsRefusedAndTheFreedPortBindsAgain) {
    test::TempFolder folder;
    std::string error;
    // Makes a server that is not bound yet; each test step binds it itself.
    const auto open = [&] {
        auto stores = levelshare::StorePool::Open(test::FreshStore(test::StoreKind::Sqlite, folder), 1, error);
        EXPECT_TRUE(stores) << error;
        return std::make_unique<levelshare::LevelShareServer>(std::move(stores));
    };
    auto first = open();
    // Port 0 lets the system pick a free port, and Bind returns the one it got.
    const int port = first->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    first->Start();
    std::string why;
    // The refused server is a temporary and is gone at the end of this statement, so it cannot
    // disturb the last bind.
    EXPECT_EQ(open()->Bind("127.0.0.1", port, &why), -1);
    EXPECT_EQ(why, "address in use");
    // Destroying the first server has to release the port at once: the next line asks for the same
    // number without waiting or retrying.
    first.reset();
    EXPECT_EQ(open()->Bind("127.0.0.1", port, &why), port) << why;
}

}  // namespace
