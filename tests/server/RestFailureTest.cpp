// A network client facing a server that is down, one that never answers, one that answers badly, and its own
// closing: every case is a completed task with an error text, never a hang.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

#include "db/RestDatabase.h"
#include "tests/db/AwaitTask.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::RestDatabase;
using engine::db::RestOptions;
using test::Await;
using namespace std::chrono_literals;

// A loopback socket that is listening (connections complete in the kernel) but never accepted or answered.
class SilentListener {
public:
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(fd_, 16), 0);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { close(fd_); }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Closing the listener frees the port: nothing listens there any more.
    [[nodiscard]] static std::string FreedPortUrl() { return SilentListener().Url(); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A tiny HTTP server that answers every request with a fixed status and body, after a delay; an empty body
// echoes the request's. It keeps each request's method and Authorization header.
class FixedAnswerServer {
public:
    FixedAnswerServer(int status, std::string body, std::chrono::milliseconds delay = 0ms) {
        const auto answer = [this, status, body, delay](const httplib::Request& request, httplib::Response& response) {
            {
                const std::lock_guard lock(mutex_);
                seen_.emplace_back(request.method, request.get_header_value("Authorization"));
            }
            std::this_thread::sleep_for(delay);
            response.status = status;
            response.set_content(body.empty() ? request.body : body, "application/json");
        };
        server_.Get(".*", answer).Put(".*", answer).Patch(".*", answer).Post(".*", answer);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FixedAnswerServer() {
        server_.stop();
        thread_.join();
    }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// (method, Authorization) of every request so far.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> Seen() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> seen_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

RestOptions Short() {
    RestOptions options;
    options.connectTimeout = 500ms;
    options.readTimeout = 300ms;
    options.writeTimeout = 300ms;
    return options;
}

TEST(RestDatabaseFailure, AServerThatIsDownFailsTheTaskWithTheReason) {
    RestDatabase db(SilentListener::FreedPortUrl(), Short());
    EXPECT_EQ(test::AwaitResult(db.CheckAvailability()).status, engine::db::DbStatus::Available);
    const auto write = Await(db.GetReference("custom-levels/k").SetRawJsonValue("{}"));
    ASSERT_TRUE(write.IsFaulted());
    EXPECT_NE(write.Error().find("PUT http://127.0.0.1:"), std::string::npos) << write.Error();
    const auto read = Await(db.GetReference("custom-levels").OrderByChild("magicNumber").LimitToFirst(25).GetValue());
    EXPECT_TRUE(read.IsFaulted());
    EXPECT_FALSE(read.Result().Exists());
}

TEST(RestDatabaseFailure, AServerThatNeverAnswersTimesOut) {
    SilentListener silent;
    RestDatabase db(silent.Url(), Short());
    const auto read = Await(db.GetReference("custom-levels").GetValue());
    ASSERT_TRUE(read.IsFaulted());
    EXPECT_NE(read.Error().find("GET"), std::string::npos) << read.Error();
    // The next request is not stuck behind the first.
    EXPECT_TRUE(Await(db.GetReference("x").SetValue(1)).IsFaulted());
}

TEST(RestDatabaseFailure, AnswersOtherThan2xxOrNotJsonFailWithWhatTheServerSaid) {
    FixedAnswerServer refusing(503, R"({"error":"down for maintenance"})");
    RestDatabase a(refusing.Url(), Short());
    const auto refused = Await(a.GetReference("custom-levels").GetValue());
    ASSERT_TRUE(refused.IsFaulted());
    EXPECT_NE(refused.Error().find("HTTP 503: down for maintenance"), std::string::npos) << refused.Error();

    FixedAnswerServer garbled(200, "<html>not json</html>");
    RestDatabase b(garbled.Url(), Short());
    const auto read = Await(b.GetReference("custom-levels").GetValue());
    ASSERT_TRUE(read.IsFaulted());
    EXPECT_NE(read.Error().find("invalid JSON"), std::string::npos) << read.Error();
    // A captive portal's page is no proof that a write happened.
    const auto write = Await(b.GetReference("custom-levels/k").SetRawJsonValue(R"({"name":"Sky Road"})"));
    ASSERT_TRUE(write.IsFaulted());
    EXPECT_NE(write.Error().find("PUT " + garbled.Url() + "/custom-levels/k.json: the answer is not JSON"),
              std::string::npos)
        << write.Error();

    // An answer larger than the client accepts is cut off, not kept.
    FixedAnswerServer huge(200, test::Quoted(std::string(2u << 20, 'a')));
    RestOptions small = Short();
    small.maxAnswerBytes = 1u << 20;
    RestDatabase c(huge.Url(), small);
    const auto big = Await(c.GetReference("custom-levels").GetValue());
    ASSERT_TRUE(big.IsFaulted());
    EXPECT_NE(big.Error().find("larger than"), std::string::npos) << big.Error();
}

TEST(RestDatabaseFailure, A2xxThatIsNotTheAnswerOfTheWriteFailsIt) {
    const std::string level = test::LevelJson("Sky Road", 5, 1);
    struct Case {
        std::string what;
        std::string body;
    };
    const Case cases[] = {
        {"an empty object", "{}"},
        {"another object", R"({"status":"ok"})"},
        {"null", "null"},
        {"a text", R"("saved")"},
        {"an HTML page", "<!doctype html><title>Sign in to the Wi-Fi</title>"},
        {"garbage", "\x01\x02\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedAnswerServer portal(200, c.body);
        RestDatabase db(portal.Url(), Short());
        const auto put = Await(db.GetReference("custom-levels/k").SetRawJsonValue(level));
        EXPECT_TRUE(put.IsFaulted());
        const auto patch = Await(db.GetReference("custom-levels").UpdateChildren({{"k/magicNumber", 3}}));
        EXPECT_EQ(patch.IsFaulted(), c.body != "{}");  // an update whose paths were all passed over is {}
        EXPECT_TRUE(Await(db.GetReference("custom-levels").PushRawJsonValue(level)).IsFaulted());
    }
    // The real answers are taken: the value written, and the paths updated.
    FixedAnswerServer echo(200, "");
    RestDatabase db(echo.Url(), Short());
    EXPECT_TRUE(Await(db.GetReference("custom-levels/k").SetRawJsonValue(level)).IsSucceeded());
    EXPECT_TRUE(Await(db.GetReference("custom-levels").UpdateChildren({{"k/magicNumber", 3}})).IsSucceeded());
}

TEST(RestDatabaseFailure, AnAnswerThatComesTooLateFailsTheWrite) {
    FixedAnswerServer late(200, "", 900ms);
    RestDatabase db(late.Url(), Short());
    const auto put = Await(db.GetReference("custom-levels/k").SetRawJsonValue(test::LevelJson("Sky", 5, 1)));
    ASSERT_TRUE(put.IsFaulted());
    EXPECT_NE(put.Error().find("PUT"), std::string::npos) << put.Error();
}

TEST(RestDatabaseFailure, TheDeviceSecretGoesOnWritesOnlyAndIntoNoErrorText) {
    FixedAnswerServer refusing(403, R"({"error":"this level belongs to another device"})");
    RestOptions options = Short();
    options.deviceSecret = test::DeviceSecret(1);
    RestDatabase db(refusing.Url(), options);
    const auto read = Await(db.GetReference("custom-levels/k").GetValue());
    const auto put = Await(db.GetReference("custom-levels/k").SetRawJsonValue(test::LevelJson("Sky", 5, 1)));
    const auto patch = Await(db.GetReference("custom-levels").UpdateChildren({{"k/magicNumber", 3}}));
    const auto post = Await(db.GetReference("custom-levels").PushRawJsonValue(test::LevelJson("Sky", 5, 1)));
    for (const auto* task : {&put, &patch}) {
        ASSERT_TRUE(task->IsFaulted());
        EXPECT_NE(task->Error().find("HTTP 403: this level belongs"), std::string::npos) << task->Error();
        EXPECT_EQ(task->Error().find(test::DeviceSecret(1)), std::string::npos) << task->Error();
    }
    EXPECT_TRUE(read.IsFaulted() && post.IsFaulted());
    const auto seen = refusing.Seen();
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [method, authorization] : seen) {
        EXPECT_EQ(authorization, method == "GET" ? "" : test::Bearer(1)) << method;
    }
}

TEST(RestDatabaseFailure, AnInvalidAddressIsReportedAtStartUpAndEveryCallFails) {
    for (const char* address : {"", "localhost:8080", "http://user:pw@host", "http://host/a?b=c"}) {
        RestDatabase db(address, Short());
        const auto check = test::AwaitResult(db.CheckAvailability());
        EXPECT_EQ(check.status, engine::db::DbStatus::UnavailableInvalid) << address;
        EXPECT_EQ(engine::db::DbStatusName(check.status), "UnavailableInvalid");
        EXPECT_NE(check.detail.find("invalid database address"), std::string::npos);
        EXPECT_TRUE(Await(db.GetReference("a").GetValue()).IsFaulted());
    }
}

TEST(RestDatabaseFailure, ClosingTheClientEndsARequestInFlightAndCancelsTheQueue) {
    SilentListener silent;
    RestOptions patient = Short();
    patient.readTimeout = 10min;  // only closing can end this request
    auto db = std::make_unique<RestDatabase>(silent.Url(), patient);
    const auto inFlight = db->GetReference("a").GetValue();
    const auto queued = db->GetReference("b").SetValue(1);
    std::this_thread::sleep_for(100ms);  // let the first request reach the socket
    db.reset();
    ASSERT_TRUE(inFlight.IsCompleted());
    EXPECT_TRUE(inFlight.IsCanceled() || inFlight.IsFaulted());
    ASSERT_TRUE(queued.IsCompleted());
    EXPECT_TRUE(queued.IsCanceled());
}

}  // namespace
