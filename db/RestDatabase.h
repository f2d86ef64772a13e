#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "db/Database.h"
#include "db/DbUrl.h"
#include "db/DbWorker.h"

namespace httplib {
class Client;
}

namespace engine::db {

struct RestAnswer;
struct RestRequest;

/// Limits of a REST client; every request ends within them.
struct RestOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{10000};   ///< longest wait for the next bytes of an answer
    std::chrono::milliseconds writeTimeout{10000};  ///< longest wait to send the next bytes of a request
    std::size_t maxAnswerBytes = 32u << 20;         ///< a longer answer fails instead of filling memory
    /// The device's secret (unpadded base64url) that signs every write; sent on writes only, never logged.
    std::string deviceSecret;
};

/// A database client speaking the REST protocol of hosted realtime JSON tree databases: GET and PUT of
/// /path.json, POST answered with {"name": key}, PATCH of several paths, and
/// GET /path.json?orderBy="child"&limitToFirst=n answered with an object of key -> value (which such servers
/// may send in any order, so the client orders it again); RestProtocol makes the requests and reads the answers,
/// as for FetchDatabase in the browser. Requests run one after the other on one worker thread
/// over one kept-alive connection. A server that is down, a timeout, an answer other than 2xx or one that is not
/// the JSON the request expects is a failed task whose error text says what happened.
class RestDatabase final : public Database {
public:
    /// A client of the database at baseUrl (see DbUrl); a malformed address shows in CheckAvailability.
    explicit RestDatabase(std::string_view baseUrl, RestOptions options = {});
    /// Cancels queued tasks, interrupts the running request and waits for the worker.
    ~RestDatabase() override;

    /// Available when the address is a valid database address, else UnavailableInvalid with the reason. It does
    /// not contact the server: a player who starts the game offline can still share once the network is back.
    [[nodiscard]] DbTask<DbAvailability> CheckAvailability() override;

private:
    [[nodiscard]] DbTask<DbUnit> DoSet(const DbPath& path, DbJson value) override;
    [[nodiscard]] DbTask<std::string> DoPush(const DbPath& path, DbJson value) override;
    [[nodiscard]] DbTask<DbUnit> DoUpdate(const DbPath& base, std::vector<PathValue> values) override;
    [[nodiscard]] DbTask<DataSnapshot> DoGet(const DbPath& path, std::optional<DbQuerySpec> query) override;

    /// Runs work() on the worker; an exception from it fails the task with its text.
    template <class T, class Work>
    DbTask<T> Run(Work work);
    /// Sends one request (worker thread) and returns the answer; throws with the reason when none came whole.
    [[nodiscard]] RestAnswer Send(const RestRequest& request);
    [[nodiscard]] httplib::Client& Connection();

    std::string urlError_;  // before url_, which is parsed into it
    std::optional<DbUrl> url_;
    RestOptions options_;
    std::atomic<bool> closing_{false};
    std::mutex clientMutex_;                   // guards client_ between the worker and the destructor
    std::unique_ptr<httplib::Client> client_;  // made and used on the worker; only stopped from elsewhere
    DbWorker worker_;                          // last: stopped first
};

}  // namespace engine::db
