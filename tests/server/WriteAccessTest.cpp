// Who may write what on the level-share server: only signed devices write, only at custom-levels/<key>, only the
// owner changes a level, any signed device scatters the sort numbers, and every sort number is the server's.

#include <gtest/gtest.h>
#include <httplib.h>

#include "db/DbValue.h"
#include "server/DeviceOwner.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DbJson;

// These numbers seed test::Bearer, so the same number always signs as the same device. Zero is
// kept for no signature: Send then leaves the Authorization header out.
constexpr int kOwner = 1;
constexpr int kOther = 2;
constexpr int kUnsigned = 0;

class WriteAccessTest : public testing::Test {
protected:
    // Limits are off unless a test passes its own, because the table test sends hundreds of
    // requests from one address and would otherwise run into 429 answers.
    explicit WriteAccessTest(levelshare::ApiLimits limits = test::RunningServer::NoRateLimits())
        : server_(test::FreshStore(test::StoreKind::Sqlite, folder_), nullptr, levelshare::CorsPolicy(), limits),
          client_(server_.Url()) {
        client_.set_read_timeout(30, 0);
    }

    // Gives an empty result when no answer came, so a test must check it before reading the
    // status. An empty body also goes without a Content-Type, as the DELETE rows need.
    httplib::Result Send(int device, const std::string& method, const std::string& target,
                         const std::string& body = "") {
        httplib::Request request;
        request.method = method;
        request.path = target;
        request.body = body;
        if (!body.empty()) request.set_header("Content-Type", "application/json");
        if (device != kUnsigned) request.set_header("Authorization", test::Bearer(device));
        return client_.send(request);
    }

    // Reads a level back without a signature. No answer, a status other than 200 and unreadable
    // JSON all come back as null, the same as a level that does not exist.
    DbJson Level(const std::string& key) {
        const auto got = client_.Get("/custom-levels/" + key + ".json");
        std::string error;
        return got && got->status == 200 ? engine::db::ParseDbJson(got->body, error).value_or(DbJson()) : DbJson();
    }

    // The order of these three matters: the server's store is made in folder_, and the client
    // needs the server's URL. Destruction runs the other way, so the server is gone before its
    // folder.
    test::TempFolder folder_;
    test::RunningServer server_;
    httplib::Client client_;
};

TEST_F(WriteAccessTest, EachDeviceMayWriteOnlyWhereTheTableSays) {
    const std::string level = test::LevelJson("Mine", 5, 1);
    struct Case {
        std::string method;
        std::string place;
        std::string target;
        std::string body;
        int owner;  // the status the owner gets; another device gets 403 where the owner gets 200, 400 or 405
        int other;
    };
    // An owner's 403 marks a place or method closed to everybody, while 400 and 405 mean the owner
    // passed the ownership check and failed on the request itself. Another device gets 403 in
    // those rows, so ownership is judged first. A PATCH of a member is a 400 because name holds a
    // string, which has no children to patch. In the last multi-path row one path outside
    // custom-levels refuses the permitted path beside it too.
    const Case cases[] = {
        {"PUT", "level", "/custom-levels/mine.json", level, 200, 403},
        {"PUT", "member", "/custom-levels/mine/name.json", R"("Renamed")", 200, 403},
        {"PUT", "collection", "/custom-levels.json", R"({"mine":)" + level + "}", 403, 403},
        {"PUT", "root", "/.json", R"({"custom-levels":{"mine":)" + level + "}}", 403, 403},
        {"PUT", "outside", "/notlevels/x.json", level, 403, 403},
        {"PATCH", "level", "/custom-levels/mine.json", R"({"name":"Renamed"})", 200, 403},
        {"PATCH", "member", "/custom-levels/mine/name.json", R"({"x":"y"})", 400, 403},
        {"PATCH", "collection", "/custom-levels.json", R"({"mine/name":"Renamed"})", 200, 403},
        {"PATCH", "root", "/.json", R"({"custom-levels/mine/name":"Renamed"})", 200, 403},
        {"PATCH", "outside", "/notlevels.json", R"({"x":1})", 403, 403},
        {"multi-path PATCH", "level", "/custom-levels/mine.json", R"({"name":"Renamed","author":"Me"})", 200, 403},
        {"multi-path PATCH", "member", "/custom-levels/mine/name.json", R"({"x":"y","z":"w"})", 400, 403},
        {"multi-path PATCH", "collection", "/custom-levels.json", R"({"mine/name":"R","mine/author":"Me"})", 200, 403},
        {"multi-path PATCH", "root", "/.json", R"({"custom-levels/mine/name":"R","custom-levels/mine/author":"Me"})",
         200, 403},
        {"multi-path PATCH", "outside", "/.json", R"({"stats/plays":3,"custom-levels/mine/name":"R"})", 403, 403},
        {"DELETE", "level", "/custom-levels/mine.json", "", 405, 403},
        {"DELETE", "member", "/custom-levels/mine/name.json", "", 405, 403},
        {"DELETE", "collection", "/custom-levels.json", "", 403, 403},
        {"DELETE", "root", "/.json", "", 403, 403},
        {"DELETE", "outside", "/notlevels/x.json", "", 403, 403},
        {"POST", "level", "/custom-levels/mine.json", level, 403, 403},
        {"POST", "member", "/custom-levels/mine/name.json", R"("x")", 403, 403},
        {"POST", "collection", "/custom-levels.json", level, 200, 200},  // a new level, the sender's
        {"POST", "root", "/.json", level, 403, 403},
        {"POST", "outside", "/notlevels.json", level, 403, 403},
    };
    for (const Case& c : cases) {
        for (const int device : {kOwner, kOther, kUnsigned}) {
            SCOPED_TRACE(c.method + " of the " + c.place + " by " +
                         (device == kOwner   ? "the owner"
                          : device == kOther ? "another device"
                                             : "nobody"));
            // Every round starts from the owner's full level. Without this PUT, a name left as
            // "Renamed" by an earlier round would make the next rename change nothing.
            const auto made = Send(kOwner, "PUT", "/custom-levels/mine.json", level);
            ASSERT_TRUE(made && made->status == 200) << (made ? made->body : "no answer");
            const DbJson before = Level("mine");
            // The longer name only labels the failure trace; on the wire both kinds are a plain
            // PATCH.
            const std::string method = c.method == "multi-path PATCH" ? "PATCH" : c.method;
            const auto answer = Send(device, method, c.target, c.body);
            ASSERT_TRUE(answer) << httplib::to_string(answer.error());
            // A missing signature comes before all else: 401 in every row, even where no device
            // may write.
            const int expected = device == kUnsigned ? 401 : device == kOwner ? c.owner : c.other;
            EXPECT_EQ(answer->status, expected) << answer->body;
            std::string error;
            const auto body = engine::db::ParseDbJson(answer->body, error);
            ASSERT_TRUE(body) << answer->body;
            if (expected != 200) {
                EXPECT_TRUE(body->is_object() && (*body)["error"].is_string()) << answer->body;
                // Also catches a patch applied in part: if the "stats/plays" row stored its
                // allowed half, the name would now be "R".
                EXPECT_EQ(Level("mine"), before);
            } else if (c.place != "collection" || method != "POST") {
                // This holds even for the PUT that sends the very same level again, since the
                // server draws a new sort number on each write. A POST to the collection is left
                // out because it makes a level under another key and leaves "mine" alone.
                EXPECT_NE(Level("mine"), before);
            }
        }
    }
}

TEST_F(WriteAccessTest, AnyDeviceScattersTheSortNumbersButTheServerDrawsThem) {
    ASSERT_EQ(Send(kOwner, "PUT", "/custom-levels/a.json", test::LevelJson("A", 5, 1))->status, 200);
    // The server draws the number of a new level too: a client cannot put its level first in every download.
    const int64_t drawn = Level("a")["magicNumber"].get<int64_t>();
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 2147483647);

    // Sent by a device that does not own "a". The zeros are only a request for a new draw, and one
    // existing and one missing key share the patch to show that the missing one does not fail it.
    const auto update = Send(kOther, "PATCH", "/custom-levels.json", R"({"a/magicNumber":0,"gone/magicNumber":0})");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->status, 200) << update->body;
    const DbJson after = Level("a");
    EXPECT_NE(after["magicNumber"], 0);
    // A new draw must have taken place; keeping the old number while answering 200 would fail
    // here.
    EXPECT_NE(after["magicNumber"], drawn);
    EXPECT_EQ(after["name"], "A");
    // The answer says what was stored; a key that is gone is passed over, not made a node of one number.
    EXPECT_EQ(DbJson::parse(update->body), DbJson({{"a/magicNumber", after["magicNumber"]}}));
    EXPECT_TRUE(Level("gone").is_null());
    EXPECT_EQ(Send(kUnsigned, "PATCH", "/custom-levels.json", R"({"a/magicNumber":0})")->status, 401);
    // A forged or malformed signature is no signature.
    for (const std::string& header : {std::string("Bearer short"), "Basic " + test::DeviceSecret(1),
                                      test::Bearer(1) + "AA", "Bearer " + test::DeviceSecret(1) + "="}) {
        SCOPED_TRACE(header);
        // Level "a" belongs to device 1, so its correct header would get 200 here. The 401
        // therefore comes from the header alone: too short, the wrong scheme, two characters too
        // many, or padding added.
        const auto put = client_.Put("/custom-levels/a.json", {{"Authorization", header}}, test::LevelJson("X", 5, 1),
                                     "application/json");
        EXPECT_EQ(put->status, 401);
    }
}

TEST_F(WriteAccessTest, OnlyTheReadsTheGameMakesAreServed) {
    ASSERT_EQ(Send(kOwner, "PUT", "/custom-levels/a.json", test::LevelJson("A", 5, 1))->status, 200);
    struct Case {
        std::string target;
        int status;
    };
    // A list is served only when ordered by magicNumber and given a limit: 25 passes, 101 is too
    // many, and leaving out either part is refused. The ownership records are refused as a whole
    // and by key.
    const Case cases[] = {
        {"/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25", 200},
        {"/custom-levels/a.json", 200},
        {"/custom-levels/a/name.json", 200},
        {"/custom-levels.json", 400},
        {"/custom-levels.json?orderBy=%22magicNumber%22", 400},
        {"/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=101", 400},
        {"/custom-levels.json?orderBy=%22name%22&limitToFirst=5", 400},
        {"/.json", 400},
        {"/level-owners.json", 400},
        {"/level-owners/a.json", 400},
        {"/owner-levels.json", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto got = client_.Get(c.target);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, c.status) << got->body;
        if (c.status == 400) {
            EXPECT_NE(got->body.find("\"error\""), std::string::npos);
        }
    }
    // The owner's hash is nowhere in what a reader gets.
    const auto list = client_.Get("/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25");
    EXPECT_EQ(DbJson::parse(list->body)["a"]["name"], "A");
    // The exact count is the check: an owner field added to the answer would make it five.
    EXPECT_EQ(DbJson::parse(list->body)["a"].size(), 4u);
}

class LimitedWritesTest : public WriteAccessTest {
protected:
    // Static because it runs as an argument to the base constructor, before any part of the object
    // exists.
    static levelshare::ApiLimits Limits() {
        levelshare::ApiLimits limits;
        limits.writesPerMinute = 3;
        limits.requestsPerMinute = 7;
        limits.levelsPerOwner = 2;
        return limits;
    }
    LimitedWritesTest() : WriteAccessTest(Limits()) {}
};

TEST_F(LimitedWritesTest, ADeviceOrAnAddressPastItsLimitIsToldWhenToComeBack) {
    ASSERT_EQ(Send(kOwner, "PUT", "/custom-levels/a.json", test::LevelJson("A", 5, 1))->status, 200);
    ASSERT_EQ(Send(kOwner, "PUT", "/custom-levels/b.json", test::LevelJson("B", 5, 1))->status, 200);
    // The most levels a device may have: a third is refused, changing one it has is not.
    const auto third = Send(kOwner, "PUT", "/custom-levels/c.json", test::LevelJson("C", 5, 1));
    EXPECT_EQ(third->status, 403) << third->body;
    EXPECT_TRUE(Level("c").is_null());
    // Three writes a minute: the fourth waits, with the seconds to wait.
    const auto fourth = Send(kOwner, "PUT", "/custom-levels/a.json", test::LevelJson("A2", 5, 1));
    EXPECT_EQ(fourth->status, 429) << fourth->body;
    // std::stoi throws on an empty or non-numeric header, so a missing Retry-After fails the test
    // as well.
    EXPECT_GE(std::stoi(fourth->get_header_value("Retry-After")), 1);
    EXPECT_EQ(Level("a")["name"], "A");
    // Another device has writes of its own; the address's seven requests a minute are then spent.
    EXPECT_EQ(Send(kOther, "PUT", "/custom-levels/d.json", test::LevelJson("D", 5, 1))->status, 200);
    // Refused requests and the reads inside Level count too: PUT a, b and c, GET c, PUT a, GET a
    // and PUT d make seven, so this is the eighth. Adding a request earlier in the test would
    // shift the refusal.
    const auto reads = client_.Get("/custom-levels/d.json");
    EXPECT_EQ(reads->status, 429);
    EXPECT_FALSE(reads->get_header_value("Retry-After").empty());
}

TEST(ForwardedFor, BehindAProxyTheAddressItSawIsCountedNotTheOnesAClientNames) {
    test::TempFolder folder;
    levelshare::ApiLimits limits = test::RunningServer::NoRateLimits();
    limits.requestsPerMinute = 2;
    limits.trustForwardedFor = true;
    test::RunningServer server(test::FreshStore(test::StoreKind::Sqlite, folder), nullptr, levelshare::CorsPolicy(),
                               limits);
    httplib::Client client(server.Url());
    // Each read asks for another level: a kept answer is sent without reaching the limits.
    int read = 0;
    // Gives 0 when no answer came, which matches none of the expected statuses.
    const auto status = [&](const std::string& forwarded) {
        const auto got =
            client.Get("/custom-levels/" + test::Numbered("a", ++read) + ".json", {{"X-Forwarded-For", forwarded}});
        return got ? got->status : 0;
    };
    // The proxy appends the address it saw; what comes before it is the client's own say.
    EXPECT_EQ(status("1.1.1.1, 9.9.9.9"), 200);
    EXPECT_EQ(status("2.2.2.2, 9.9.9.9"), 200);
    EXPECT_EQ(status("3.3.3.3,9.9.9.9"), 429);
    EXPECT_EQ(status("9.9.9.9, 8.8.8.8"), 200);
}

TEST(DeviceOwner, IsTheSha256OfTheSecretsBytesInOneSpellingOnly) {
    EXPECT_EQ(levelshare::DeviceOwner::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The hash is taken over the 32 decoded bytes, 31 to 62 for device 1, not over the text in the
    // header.
    std::string bytes;
    for (int i = 0; i < 32; ++i) bytes += static_cast<char>(31 + i);  // test::DeviceSecret(1)
    EXPECT_EQ(levelshare::DeviceOwner::FromAuthorization(test::Bearer(1)), levelshare::DeviceOwner::Sha256Hex(bytes));
    EXPECT_NE(levelshare::DeviceOwner::FromAuthorization(test::Bearer(2)),
              levelshare::DeviceOwner::FromAuthorization(test::Bearer(1)));
    std::string other = test::DeviceSecret(1);
    // 43 characters of 6 bits carry 258 bits, two more than 32 bytes need. Raising the last
    // character by one changes just those two, so a lenient decoder would read the same bytes and
    // accept a second spelling of one secret.
    other.back() = other.back() == 'A' ? 'B' : static_cast<char>(other.back() + 1);  // stray bits past the 32 bytes
    for (const std::string& header : {"Bearer " + other, "bearer " + test::DeviceSecret(1),
                                      "Bearer " + test::DeviceSecret(1).substr(1), std::string()}) {
        EXPECT_FALSE(levelshare::DeviceOwner::FromAuthorization(header)) << header;
    }
}

TEST(RateLimiter, ABurstOfAMinutesWorthThenOneAtATime) {
    levelshare::RateLimiter limiter(60);
    // Time is handed to Take, so the test moves the clock by adding to start and never sleeps.
    const auto start = levelshare::RateLimiter::Clock::now();
    for (int i = 0; i < 60; ++i) ASSERT_EQ(limiter.Take("a", start), 0) << i;
    // Take gives 0 when the request may pass and otherwise the whole seconds to wait.
    EXPECT_EQ(limiter.Take("a", start), 1);
    EXPECT_EQ(limiter.Take("b", start), 0);  // each sender has its own
    EXPECT_EQ(limiter.Take("a", start + std::chrono::milliseconds(1100)), 0);
    // At 60 a minute one request comes back each second. After 1.1 seconds 1.1 are back and one is
    // taken; at 1.2 seconds only 0.2 is there, and the missing 0.8 seconds are rounded up to 1.
    EXPECT_EQ(limiter.Take("a", start + std::chrono::milliseconds(1200)), 1);
    // A limit of 0 does not mean that nothing passes: the first request goes through without a
    // wait.
    EXPECT_EQ(levelshare::RateLimiter(0).Take("a", start), 0);
}

}  // namespace
