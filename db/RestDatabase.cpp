/*
 * Turns each database call into a task that a worker runs as one HTTP request. The calling thread
 * only queues the work and gets a task back; on the worker, RestProtocol builds the request, Send
 * exchanges it over one kept connection, and RestProtocol reads the answer. Errors thrown on the
 * way become the task's failure, while closing the database turns unfinished work into cancelled
 * tasks. A bad address is kept from construction and reported through the tasks.
 */
#include "db/RestDatabase.h"

#include <httplib.h>

#include "db/RestProtocol.h"

namespace engine::db {

namespace {

// Thrown when a request ends because the client is closing; the task is then cancelled, not failed.
struct Cancelled {};

// Splits a timeout into the whole seconds and leftover microseconds that httplib takes: 2500 ms
// becomes 2 and 500000.
std::pair<time_t, time_t> SecondsAndMicros(std::chrono::milliseconds ms) {
    return {static_cast<time_t>(ms.count() / 1000), static_cast<time_t>((ms.count() % 1000) * 1000)};
}

}  // namespace

// Parse writes its message into urlError_, so that member has to be constructed before url_. A bad
// address does not throw here; url_ stays empty.
RestDatabase::RestDatabase(std::string_view baseUrl, RestOptions options)
    : urlError_(), url_(DbUrl::Parse(baseUrl, urlError_)), options_(options) {}

RestDatabase::~RestDatabase() {
    CloseGate();
    // Set before stop(), so that Send sees the request it breaks off as cancelled and not as a
    // network failure.
    closing_.store(true);
    {
        std::lock_guard lock(clientMutex_);
        if (client_) client_->stop();  // ends a request in flight at once instead of at its timeout
    }
    worker_.Stop();
}

// Creates the client on first use and hands out the same one afterwards. The lock covers only the
// creation, not the request, so the destructor can take it and call stop() while a request is
// running. url_ must hold an address, which Run checks first.
httplib::Client& RestDatabase::Connection() {
    std::lock_guard lock(clientMutex_);
    if (!client_) {
        auto client = std::make_unique<httplib::Client>(url_->Origin());
        const auto [connectSec, connectUsec] = SecondsAndMicros(options_.connectTimeout);
        const auto [readSec, readUsec] = SecondsAndMicros(options_.readTimeout);
        const auto [writeSec, writeUsec] = SecondsAndMicros(options_.writeTimeout);
        client->set_connection_timeout(connectSec, connectUsec);
        client->set_read_timeout(readSec, readUsec);
        client->set_write_timeout(writeSec, writeUsec);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);       // a request's header and body go out at once, not a delayed ACK later
        client->set_follow_location(false);  // the tree lives at the address given, nowhere else
        client_ = std::move(client);
    }
    return *client_;
}

RestAnswer RestDatabase::Send(const RestRequest& call) {
    if (closing_.load()) throw Cancelled{};
    httplib::Client& client = Connection();
    httplib::Request request;
    request.method = call.method;
    request.path = call.target;
    request.body = call.body;
    if (!call.body.empty()) request.set_header("Content-Type", "application/json");
    if (auto signature = RestProtocol::Authorization(call, options_.deviceSecret)) {
        request.set_header("Authorization", *signature);
    }
    RestAnswer answer;
    bool tooLarge = false;
    request.content_receiver = [&](const char* data, std::size_t length, uint64_t, uint64_t) {
        // Checked before appending, so the body never exceeds the limit: with a limit of 10 and 8
        // bytes held, 2 more fit and 3 end the transfer.
        if (answer.body.size() + length > options_.maxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        answer.body.append(data, length);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(request, response, error);
    // The order of these tests matters: stop() and a refused chunk both make send fail too, so the
    // general network error comes last.
    if (closing_.load()) throw Cancelled{};
    if (tooLarge) throw RestError(RestProtocol::TooLargeText(call, options_.maxAnswerBytes));
    if (!sent) throw RestError(call.where + " failed: " + httplib::to_string(error));
    // An HTTP error status is not thrown here; it travels with the body to the RestProtocol
    // reader.
    answer.status = response.status;
    return answer;
}

// Wraps work so that exactly one outcome reaches the task. The address is tested before work runs,
// which is what lets the callers' lambdas dereference url_.
template <class T, class Work>
DbTask<T> RestDatabase::Run(Work work) {
    auto source = std::make_shared<DbTaskSource<T>>();
    const bool queued = worker_.Post([this, source, work = std::move(work)](bool cancelled) mutable {
        if (cancelled) return source->Cancel();
        if (!url_) return source->Fail("invalid database address: " + urlError_);
        try {
            source->Succeed(work());
        } catch (const Cancelled&) {
            source->Cancel();
        } catch (const std::exception& error) {
            source->Fail(error.what());
        }
    });
    // A refused post never runs the lambda, so the task is ended here.
    if (!queued) source->Cancel();
    return source->Task();
}

// Sends nothing: it judges only whether the address could be parsed, and a bad one is a successful
// answer with a status, not a failed task.
DbTask<DbAvailability> RestDatabase::CheckAvailability() {
    auto source = std::make_shared<DbTaskSource<DbAvailability>>();
    const bool queued = worker_.Post([this, source](bool cancelled) {
        if (cancelled) return source->Cancel();
        source->Succeed(url_ ? DbAvailability{DbStatus::Available, {}}
                             : DbAvailability{DbStatus::UnavailableInvalid, "invalid database address: " + urlError_});
    });
    if (!queued) source->Cancel();
    return source->Task();
}

DbTask<DbUnit> RestDatabase::DoSet(const DbPath& path, DbJson value) {
    return Run<DbUnit>([this, path, value = std::move(value)] {
        const RestRequest request = RestProtocol::Set(*url_, path, value);
        RestProtocol::ReadWritten(request, Send(request));
        return DbUnit{};
    });
}

DbTask<std::string> RestDatabase::DoPush(const DbPath& path, DbJson value) {
    return Run<std::string>([this, path, value = std::move(value)] {
        const RestRequest request = RestProtocol::Push(*url_, path, value);
        return RestProtocol::ReadPushKey(request, Send(request));
    });
}

DbTask<DbUnit> RestDatabase::DoUpdate(const DbPath& base, std::vector<PathValue> values) {
    return Run<DbUnit>([this, base, values = std::move(values)] {
        // Without a request to make, the update succeeds with no network traffic.
        if (const auto request = RestProtocol::Update(*url_, base, values)) {
            RestProtocol::ReadWritten(*request, Send(*request));
        }
        return DbUnit{};
    });
}

DbTask<DataSnapshot> RestDatabase::DoGet(const DbPath& path, std::optional<DbQuerySpec> query) {
    return Run<DataSnapshot>([this, path, query = std::move(query)] {
        const RestRequest request = RestProtocol::Get(*url_, path, query);
        return RestProtocol::ReadSnapshot(request, Send(request), path, query);
    });
}

}  // namespace engine::db
