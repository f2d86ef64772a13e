// Pages of other origins calling the API (levelshare-server --allow-origin): which origins the command line takes,
// and the headers of real answers for allowed, refused and preflight requests.

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/CorsPolicy.h"
#include "tests/server/TestServers.h"

namespace {

using levelshare::CorsPolicy;

// Problem gives nullopt for an origin it takes and a reason for one it refuses. A browser's Origin
// header is a lower-case scheme and host, with a port only when it is not the scheme's default,
// and the policy compares whole strings; an entry in another form could therefore never match a
// request.
TEST(CorsPolicy, TakesOnlyOriginsAsBrowsersSendThem) {
    // Covers a name, an IPv4 address, an IPv6 address in brackets and the highest port, 65535.
    for (const std::string origin : {"http://localhost:5000", "https://play.example", "http://127.0.0.1:8080",
                                     "http://[::1]:8080", "https://a-b.c.example:65535"}) {
        EXPECT_EQ(CorsPolicy::Problem(origin), std::nullopt) << origin;
    }
    // The refused forms are wildcards and opaque origins, a missing or foreign scheme, anything
    // after the host and port, capitals, empty host labels, the default ports 443 and 80,
    // malformed or out-of-range ports, user names, spaces and broken brackets.
    for (const std::string origin : {"*",
                                     "null",
                                     "play.example",
                                     "https://play.example/",
                                     "https://play.example/game",
                                     "https://play.example?x",
                                     "HTTPS://play.example",
                                     "https://Play.example",
                                     "ftp://play.example",
                                     "https://",
                                     "https://:8080",
                                     "https://play..example",
                                     "https://.example",
                                     "https://play.example:443",
                                     "http://play.example:80",
                                     "https://play.example:0",
                                     "https://play.example:08080",
                                     "https://play.example:65536",
                                     "https://play.example:",
                                     "https://play.example:80x",
                                     "https://user@play.example",
                                     "https://play example",
                                     "http://[::1",
                                     "http://[ZZ::1]:8080"}) {
        // A refusal has to carry text, so an empty reason fails too.
        const auto problem = CorsPolicy::Problem(origin);
        EXPECT_TRUE(problem && !problem->empty()) << origin;
    }
}

// Runs a real server on a new SQLite store with two allowed origins. Requests are written out by
// hand, so the test decides exactly which Origin header goes out and can count the headers that
// come back.
class CorsAnswerTest : public testing::Test {
protected:
    CorsAnswerTest()
        : server_(test::FreshStore(test::StoreKind::Sqlite, folder_), nullptr,
                  CorsPolicy({"http://localhost:5000", "https://play.example"})) {}

    // A PUT gets a level as its body and a device's signature, so that it succeeds on its own
    // merits; other methods go out unsigned with a length of 0. The caller's headers are pasted in
    // as they are, so each must end in \r\n.
    test::RawAnswer Send(const std::string& method, const std::string& target, const std::string& headers) {
        const std::string body = method == "PUT" ? test::LevelJson("X", 5, 1) : "";
        const std::string signature = method == "PUT" ? "Authorization: " + test::Bearer(1) + "\r\n" : "";
        return test::RawExchange(server_.Port(), method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                                                     signature + "Content-Length: " + std::to_string(body.size()) +
                                                     "\r\nConnection: close\r\n\r\n" + body);
    }

    // Must stay above server_: members are built in this order and destroyed in reverse, so the
    // folder exists before the store is made in it and outlasts the server.
    test::TempFolder folder_;
    test::RunningServer server_;
};

TEST_F(CorsAnswerTest, OnlyAnAllowedOriginIsNamedAndNoRequestIsRefusedForItsOrigin) {
    struct Case {
        std::string method;
        std::string target;
        std::string origin;  // "" for none
        int status;
        bool allowed;
    };
    // The refused origins are near misses that a prefix or case-blind comparison would let
    // through: port 50000 begins with 5000, and play.example.evil.example begins with an allowed
    // host. Their status is still 200, since it is the browser that withholds an answer lacking
    // the header.
    const Case cases[] = {
        {"GET", "/custom-levels/x.json", "http://localhost:5000", 200, true},
        {"GET", "/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=3", "https://play.example", 200, true},
        {"PUT", "/custom-levels/x.json", "https://play.example", 200, true},
        {"GET", "/custom-levels.json?limitToFirst=3", "https://play.example", 400, true},  // errors are readable too
        {"GET", "/custom-levels/x.json", "https://evil.example", 200, false},
        {"PUT", "/custom-levels/x.json", "https://evil.example", 200, false},  // as a same-origin write would be
        {"GET", "/custom-levels/x.json", "http://localhost:5000/", 200, false},
        {"GET", "/custom-levels/x.json", "http://LOCALHOST:5000", 200, false},
        {"GET", "/custom-levels/x.json", "http://localhost:50000", 200, false},
        {"GET", "/custom-levels/x.json", "https://play.example.evil.example", 200, false},
        {"GET", "/custom-levels/x.json", "null", 200, false},
        {"GET", "/custom-levels/x.json", "", 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target + " from '" + c.origin + "'");
        // An empty origin leaves the header out altogether instead of sending it blank.
        const auto answer = Send(c.method, c.target, c.origin.empty() ? "" : "Origin: " + c.origin + "\r\n");
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(answer.Header("access-control-allow-origin"), c.allowed ? c.origin : "");
        // Counting tells a missing header from one sent with an empty value, and catches one sent
        // twice.
        EXPECT_EQ(answer.headers.count("access-control-allow-origin"), c.allowed ? 1u : 0u);
        // Expected on answers to refused and absent origins as well: the headers depend on Origin,
        // and a cache that did not know it could give one origin's answer to another.
        EXPECT_EQ(answer.Header("vary"), "Origin");
    }
}

TEST_F(CorsAnswerTest, PreflightsOfAllowedOriginsAreAnswered) {
    const std::string ask = "Access-Control-Request-Method: PUT\r\nAccess-Control-Request-Headers: content-type\r\n";
    const auto allowed = Send("OPTIONS", "/custom-levels/x.json", "Origin: https://play.example\r\n" + ask);
    EXPECT_EQ(allowed.status, 204);
    EXPECT_EQ(allowed.Header("access-control-allow-origin"), "https://play.example");
    EXPECT_EQ(allowed.Header("access-control-allow-methods"), "GET, PUT, POST, PATCH");
    EXPECT_EQ(allowed.Header("access-control-allow-headers"), "Content-Type, Authorization");
    EXPECT_EQ(allowed.Header("access-control-max-age"), "600");
    EXPECT_EQ(allowed.Header("vary"), "Origin");
    // HTTP allows no Content-Length on a 204.
    EXPECT_EQ(allowed.headers.count("content-length"), 0u);
    EXPECT_EQ(allowed.body, "");

    const auto refused = Send("OPTIONS", "/custom-levels/x.json", "Origin: https://evil.example\r\n" + ask);
    EXPECT_EQ(refused.status, 403);
    // A refused preflight must not leak part of the permission, so each of the four headers is
    // looked for by itself.
    for (const char* header : {"access-control-allow-origin", "access-control-allow-methods",
                               "access-control-allow-headers", "access-control-max-age"}) {
        EXPECT_EQ(refused.headers.count(header), 0u) << header;
    }
    EXPECT_TRUE(refused.body.starts_with(R"({"error":)")) << refused.body;

    // Without an Origin this is an ordinary OPTIONS request: it is answered with the Allow list
    // and names no origin.
    const auto plain = Send("OPTIONS", "/custom-levels.json", "");
    EXPECT_EQ(plain.status, 204);
    EXPECT_EQ(plain.headers.count("access-control-allow-origin"), 0u);
    EXPECT_NE(plain.Header("allow").find("PUT"), std::string::npos);
    // A preflight stores nothing.
    httplib::Client client(server_.Url());
    EXPECT_EQ(client.Get("/custom-levels/y.json")->body, "null");
}

// With no origins configured the answer is the same whoever asks, so Vary is absent too, although
// the request carries an Origin.
TEST(CorsAnswer, AServerWithoutAllowedOriginsSendsNoCorsHeaders) {
    test::TempFolder folder;
    test::RunningServer server(test::FreshStore(test::StoreKind::Sqlite, folder));
    const auto answer = test::RawExchange(
        server.Port(),
        "GET /custom-levels/x.json HTTP/1.1\r\nHost: x\r\nOrigin: http://localhost:5000\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.headers.count("access-control-allow-origin"), 0u);
    EXPECT_EQ(answer.headers.count("vary"), 0u);
}

}  // namespace
