/*
 * Turns database calls into HTTP requests that run as jobs on one worker thread, with the outcome
 * delivered through a task the caller already holds. A call serializes its value on the calling
 * thread and queues a job; the job sends the request, checks the status and parses the answer.
 * Failures travel as exceptions up to the job wrapper, which makes them failed tasks, while a
 * private exception type marks a shutdown and makes a cancelled one. The closing flag and the
 * mutex around the connection are what the worker shares with the destructor.
 */
#include "engine/db/RestDatabase.h"

#include <httplib.h>

#include <algorithm>

#include "engine/db/ChildOrder.h"

namespace engine::db {

namespace {

// Thrown when a request ends because the client is closing; the task is then cancelled, not failed.
struct Cancelled {};

// Splits a duration into the whole seconds and remaining microseconds that httplib takes: 2500 ms
// gives 2 and 500000.
std::pair<time_t, time_t> SecondsAndMicros(std::chrono::milliseconds ms) {
    return {static_cast<time_t>(ms.count() / 1000), static_cast<time_t>((ms.count() % 1000) * 1000)};
}

// A short printable excerpt of text a server sent, safe to put in a log line.
std::string Excerpt(std::string_view text) {
    std::string shown(text.substr(0, 200));
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    // The size tested is that of the full text, so 250 bytes give 200 and three dots, while
    // exactly 200 are shown unmarked.
    return text.size() > 200 ? shown + "..." : shown;
}

// What a non-2xx answer says: the "error" text of a JSON body, or the start of the body.
std::string ErrorOfAnswer(const std::string& body) {
    std::string ignored;
    // A body that is not JSON is normal here, for example an HTML page from a proxy, so the parse
    // error is dropped and the raw text is used.
    if (auto json = ParseDbJson(body, ignored); json && json->is_object()) {
        if (auto it = json->find("error"); it != json->end() && it->is_string()) return Excerpt(it->get<std::string>());
    }
    return Excerpt(body);
}

// Hosted databases may send the children of a query in any order: order them as the query asked.
DbJson OrderChildren(DbJson value, const DbQuerySpec& query) {
    // A value without named children has nothing to order, so a number, string or array under a
    // query gives null.
    if (!value.is_object()) return value.is_null() ? value : DbJson();
    std::vector<std::pair<SortKey, std::string>> order;
    order.reserve(value.size());
    for (const auto& [key, child] : value.items()) {
        order.emplace_back(SortKeyOf(FindDbChild(child, query.orderByChild)), key);
    }
    // Pairs compare by sort key first and by child key second, so children with equal values still
    // have one fixed order.
    std::sort(order.begin(), order.end());
    // The limit is applied again after sorting. With a limit of 2 and children x=3, y=1, z=2, this
    // keeps y and z.
    if (query.limitToFirst && static_cast<int64_t>(order.size()) > *query.limitToFirst) {
        order.resize(static_cast<std::size_t>(*query.limitToFirst));
    }
    DbJson ordered = DbJson::object();
    for (const auto& [sortKey, key] : order) ordered[key] = std::move(value[key]);
    // An empty result becomes null, the same as for a place that holds nothing.
    return ordered.empty() ? DbJson() : ordered;
}

}  // namespace

RestDatabase::RestDatabase(std::string_view baseUrl, RestOptions options)
    : urlError_(), url_(DbUrl::Parse(baseUrl, urlError_)), options_(options) {}

RestDatabase::~RestDatabase() {
    CloseGate();
    // Set before the client is stopped, so a request broken off by stop() finds the flag set in
    // Send and ends as cancelled, not as a network failure.
    closing_.store(true);
    {
        std::lock_guard lock(clientMutex_);
        if (client_) client_->stop();  // ends a request in flight at once instead of at its timeout
    }
    // Jobs capture this and use the members, so the worker has to end before any of them is
    // destroyed. The lock is released by now, because a job may still need it in Connection.
    worker_.Stop();
}

// Makes the client at the first request and returns the same one afterwards, which keeps the
// connection open between requests. The lock covers only the pointer; the worker uses the returned
// reference without it, so that the destructor can call stop() during a request. url_ must hold a
// value, which Run checks before any work starts.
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

std::string RestDatabase::Send(const char* method, const std::string& target, const std::string& body) {
    if (closing_.load()) throw Cancelled{};
    httplib::Client& client = Connection();
    httplib::Request request;
    request.method = method;
    request.path = target;
    request.body = body;
    if (!body.empty()) request.set_header("Content-Type", "application/json");
    std::string answer;
    bool tooLarge = false;
    // Collects the body piece by piece so that the size limit works while data arrives, whatever
    // length the server announced. An answer of exactly maxAnswerBytes still passes. Error bodies
    // arrive here too, which is why the status check below reads its text from answer.
    request.content_receiver = [&](const char* data, std::size_t length, uint64_t, uint64_t) {
        if (answer.size() + length > options_.maxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        answer.append(data, length);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(request, response, error);
    // Checked before any result is looked at, since stopping the client also makes send() fail.
    if (closing_.load()) throw Cancelled{};
    const std::string where = std::string(method) + " " + url_->Origin() + target;
    // Returning false from the receiver makes send() fail as well, so this test comes before the
    // general one to report the real reason.
    if (tooLarge) {
        throw std::runtime_error(where + ": the answer is larger than " + std::to_string(options_.maxAnswerBytes) +
                                 " bytes");
    }
    if (!sent) throw std::runtime_error(where + " failed: " + httplib::to_string(error));
    if (response.status < 200 || response.status > 299) {
        throw std::runtime_error(where + " answered HTTP " + std::to_string(response.status) + ": " +
                                 ErrorOfAnswer(answer));
    }
    return answer;
}

template <class T, class Work>
DbTask<T> RestDatabase::Run(Work work) {
    // Shared between the queued job and this function, which still needs it after the job has been
    // moved into the queue.
    auto source = std::make_shared<DbTaskSource<T>>();
    const bool queued = worker_.Post([this, source, work = std::move(work)](bool cancelled) mutable {
        if (cancelled) return source->Cancel();
        // Every request passes here first, so work() may dereference url_ without a check of its
        // own.
        if (!url_) return source->Fail("invalid database address: " + urlError_);
        try {
            // Cancelled is not a std::exception, so it needs its own handler to end the task as
            // cancelled.
            source->Succeed(work());
        } catch (const Cancelled&) {
            source->Cancel();
        } catch (const std::exception& error) {
            source->Fail(error.what());
        }
    });
    if (!queued) source->Cancel();
    return source->Task();
}

// Does not use Run, which would fail the task for a malformed address; here that is a successful
// answer with the status UnavailableInvalid.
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
    // The value is turned into text before the job is queued, so the worker gets a finished string
    // and never touches the caller's JSON.
    return Run<DbUnit>([this, path, body = DumpDbJson(value)] {
        (void)Send("PUT", url_->Target(path), body);
        return DbUnit{};
    });
}

// The server chooses the key of the new child. It is accepted only if it is a valid key, because
// callers may build paths from it.
DbTask<std::string> RestDatabase::DoPush(const DbPath& path, DbJson value) {
    return Run<std::string>([this, path, body = DumpDbJson(value)] {
        const std::string answer = Send("POST", url_->Target(path), body);
        std::string error;
        auto json = ParseDbJson(answer, error);
        if (json && json->is_object()) {
            if (auto it = json->find("name");
                it != json->end() && it->is_string() && DbPath::IsValidKey(it->get_ref<const std::string&>())) {
                return it->get<std::string>();
            }
        }
        throw std::runtime_error("POST " + url_->Target(path) + ": the answer names no valid key: " + Excerpt(answer));
    });
}

DbTask<DbUnit> RestDatabase::DoUpdate(const DbPath& base, std::vector<PathValue> values) {
    DbJson patch = DbJson::object();
    // Each member name is a whole path relative to base, so one PATCH changes several places in
    // the tree.
    for (const PathValue& value : values) patch[value.path.ToString()] = value.value;
    return Run<DbUnit>([this, base, body = DumpDbJson(patch), empty = values.empty()] {
        // An empty update sends nothing, but still goes through the queue and succeeds in its
        // turn.
        if (!empty) (void)Send("PATCH", url_->Target(base), body);
        return DbUnit{};
    });
}

DbTask<DataSnapshot> RestDatabase::DoGet(const DbPath& path, std::optional<DbQuerySpec> query) {
    return Run<DataSnapshot>([this, path, query = std::move(query)] {
        std::string target = url_->Target(path);
        if (query) {
            // Keys hold no character that needs escaping; '/' between them is escaped to stay inside the value.
            std::string child = query->orderByChild.ToString();
            // The search resumes at the replaced spot, and "%2F" holds no slash, so the loop ends.
            // The child "stats/score" becomes orderBy=%22stats%2Fscore%22, where %22 is the quote
            // that makes the value a JSON string.
            for (std::size_t at = child.find('/'); at != std::string::npos; at = child.find('/', at)) {
                child.replace(at, 1, "%2F");
            }
            target += "?orderBy=%22" + child + "%22";
            if (query->limitToFirst) target += "&limitToFirst=" + std::to_string(*query->limitToFirst);
        }
        const std::string answer = Send("GET", target, {});
        std::string error;
        auto value = ParseDbJson(answer, error);
        if (!value) throw std::runtime_error("GET " + target + ": " + error);
        return DataSnapshot(path.Key(), query ? OrderChildren(std::move(*value), *query) : std::move(*value));
    });
}

}  // namespace engine::db
