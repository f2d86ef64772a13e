#pragma once

// Built for the browser only: it sends its requests through the page's fetch.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "db/Database.h"
#include "db/DbUrl.h"
#include "db/RestProtocol.h"

namespace engine::db {

/// Limits of a fetch client; every request ends within them.
struct FetchOptions {
    std::chrono::milliseconds timeout{20000};  ///< longest a request may take, its whole answer included
    std::size_t maxAnswerBytes = 32u << 20;    ///< a longer answer fails instead of filling memory
    /// The device's secret (unpadded base64url) that signs every write; sent on writes only, never logged.
    std::string deviceSecret;
};

/// The browser's client of a level-share server: the same REST requests as RestDatabase (RestProtocol makes them
/// and reads the answers), sent with the page's fetch. The page has no threads and its frames must never wait, so
/// a call only queues its request and returns; requests go out one at a time, in the order they were made (as
/// RestDatabase's worker sends them), and each task completes on the main thread from the fetch's callback,
/// between two frames; the game sees it in the next frame it polls. A server that is down or refuses the page's
/// origin, a timeout, an answer other than 2xx or one that is not the JSON the request expects is a failed task
/// whose error text says what happened.
class FetchDatabase final : public Database {
public:
    /// A client of the database at baseUrl (see DbUrl); a malformed address shows in CheckAvailability.
    explicit FetchDatabase(std::string_view baseUrl, FetchOptions options = {});
    /// Aborts the request in flight and cancels it and the queued ones.
    ~FetchDatabase() override;

    /// Available when the address is a valid database address, else UnavailableInvalid with the reason. It does
    /// not contact the server, as RestDatabase does not.
    [[nodiscard]] DbTask<DbAvailability> CheckAvailability() override;

    /// How the page's fetch ended one request: with an answer, or with a failure on the way.
    enum class Outcome { Answered, Failed, TooLarge, TimedOut };
    /// Called by the page's fetch (see FetchDatabase.cpp): where the answer's bytes go, and the end of a request.
    static char* AnswerBuffer(int id, std::size_t size);
    static void Finish(int id, int status, Outcome outcome);

private:
    /// One request and what to do with its outcome.
    struct Call {
        RestRequest request;
        std::function<void(const RestAnswer&)> answered;  // reads the answer and completes the task
        std::function<void(std::string)> failed;
        std::function<void()> cancelled;
    };

    [[nodiscard]] DbTask<DbUnit> DoSet(const DbPath& path, DbJson value) override;
    [[nodiscard]] DbTask<std::string> DoPush(const DbPath& path, DbJson value) override;
    [[nodiscard]] DbTask<DbUnit> DoUpdate(const DbPath& base, std::vector<PathValue> values) override;
    [[nodiscard]] DbTask<DataSnapshot> DoGet(const DbPath& path, std::optional<DbQuerySpec> query) override;

    /// Queues the request; read(answer) makes the task's result or throws why the answer is not one.
    template <class T, class Read>
    DbTask<T> Enqueue(RestRequest request, Read read);
    /// Sends the next queued request, when none is in flight.
    void SendNext();
    void End(int status, Outcome outcome);

    std::string urlError_;  // before url_, which is parsed into it
    std::optional<DbUrl> url_;
    FetchOptions options_;
    std::deque<Call> queue_;
    std::optional<Call> inFlight_;
    int inFlightId_ = 0;  // the page's number of the request in flight
    std::string answer_;  // the body of its answer, or why it failed, written by the page
};

}  // namespace engine::db
