// The answers of reads the server keeps: each carries an ETag a client can revalidate with, goes out gzipped to a
// client that accepts it, and is dropped by every write that succeeds (or, for a write through another server on
// the same store, once it is older than the cache's age).

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "tests/server/TestServers.h"

namespace {

using namespace std::chrono_literals;

const std::string kSigned = "Authorization: " + test::Bearer(1) + "\r\n";
constexpr const char* kList = "/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25";

std::string Inflated(const std::string& gzip) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    stream.avail_in = static_cast<uInt>(gzip.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

test::RawAnswer Send(int port, const std::string& method, const std::string& target, const std::string& extra = "",
                     const std::string& body = "") {
    return test::RawExchange(port, method + " " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + extra +
                                       (body.empty() ? "" : "Content-Length: " + std::to_string(body.size()) + "\r\n") +
                                       "\r\n" + body);
}

levelshare::ServingOptions KeptFor(std::chrono::milliseconds age) {
    levelshare::ServingOptions serving;
    serving.cacheAge = age;
    return serving;
}

TEST(AnswerCache, ReadsAreRevalidatedByETagGzippedOnRequestAndDroppedByAWrite) {
    test::TempFolder folder;
    // Kept far longer than the test: what changes an answer here is a write, not its age.
    test::RunningServer server(test::FreshStore(test::StoreKind::Sqlite, folder), nullptr, levelshare::CorsPolicy(),
                               test::RunningServer::NoRateLimits(), KeptFor(1h));
    const int port = server.Port();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Send(port, "PUT", "/custom-levels/" + test::Numbered("k", i) + ".json", kSigned,
                       test::LevelJson(test::Numbered("L", i), 5, 10 + i))
                      .status,
                  200);
    }
    const auto first = Send(port, "GET", kList);
    ASSERT_EQ(first.status, 200);
    const std::string etag = first.Header("etag");
    ASSERT_FALSE(etag.empty());
    EXPECT_EQ(first.Header("cache-control"), "no-cache");
    EXPECT_EQ(Send(port, "GET", kList).body, first.body);

    const auto unchanged = Send(port, "GET", kList, "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_TRUE(unchanged.body.empty());
    EXPECT_TRUE(unchanged.Header("content-length").empty());

    const auto gzipped = Send(port, "GET", kList, "Accept-Encoding: gzip, br\r\n");
    EXPECT_EQ(gzipped.Header("content-encoding"), "gzip");
    EXPECT_EQ(gzipped.Header("vary"), "Accept-Encoding");
    EXPECT_NE(gzipped.Header("etag"), etag);
    EXPECT_EQ(Inflated(gzipped.body), first.body);

    // A write drops every kept answer at once: the list and the level read anew.
    const auto level = Send(port, "GET", "/custom-levels/k1/name.json");
    EXPECT_EQ(level.body, "\"L1\"");
    ASSERT_EQ(Send(port, "PUT", "/custom-levels/k1/name.json", kSigned, "\"Renamed\"").status, 200);
    EXPECT_EQ(Send(port, "GET", "/custom-levels/k1/name.json").body, "\"Renamed\"");
    const auto changed = Send(port, "GET", kList, "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(changed.Header("etag"), etag);
    EXPECT_NE(changed.body.find("Renamed"), std::string::npos);

    // A refused write goes through the checks like any other and leaves the answers as they were.
    const std::string now = changed.Header("etag");
    EXPECT_EQ(Send(port, "PUT", "/custom-levels/k1/name.json", kSigned, "\"<b>x</b>\"").status, 400);
    EXPECT_EQ(Send(port, "GET", kList, "If-None-Match: " + now + "\r\n").status, 304);
}

TEST(AnswerCache, AWriteThroughAnotherServerIsSeenOnceTheAnswerIsOlderThanTheCacheAge) {
    test::TempFolder folder;
    const std::string store = test::FreshStore(test::StoreKind::Sqlite, folder);
    test::RunningServer reader(store, nullptr, levelshare::CorsPolicy(), test::RunningServer::NoRateLimits(),
                               KeptFor(300ms));
    test::RunningServer writer(store, nullptr, levelshare::CorsPolicy(), test::RunningServer::NoRateLimits(),
                               KeptFor(300ms));
    EXPECT_EQ(Send(reader.Port(), "GET", kList).body, "null");
    ASSERT_EQ(Send(writer.Port(), "PUT", "/custom-levels/k.json", kSigned, test::LevelJson("Elsewhere", 5, 1)).status,
              200);
    bool seen = false;
    for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
        seen = Send(reader.Port(), "GET", kList).body.find("Elsewhere") != std::string::npos;
        if (!seen) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(seen);
}

}  // namespace
