#pragma once

#include <memory>
#include <string>
#include <thread>

#include "engine/db/PushKeyGenerator.h"
#include "tools/levelshare-server/StorePool.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace levelshare {

/// Serves a JSON tree over the REST protocol of hosted realtime JSON tree databases (GET, PUT, POST, PATCH and
/// DELETE of /path.json; GET with orderBy="child"&limitToFirst=n), keeping it in a StorePool. Every write that
/// touches the shared levels is checked with game::SharedLevelValidator before it commits; a refused request
/// gets 400 with {"error": "..."} and stores nothing. Requests run on the HTTP library's thread pool.
class LevelShareServer {
public:
    /// A server over stores (not yet listening).
    explicit LevelShareServer(std::unique_ptr<StorePool> stores);
    /// Stops serving and waits for the serving thread.
    ~LevelShareServer();
    LevelShareServer(const LevelShareServer&) = delete;
    LevelShareServer& operator=(const LevelShareServer&) = delete;

    /// Binds to address and port (0: a free one) and starts listening; the port, or -1 when it cannot.
    [[nodiscard]] int Bind(const std::string& address, int port);
    /// Serves on the calling thread until Stop; false when it could not serve.
    bool Serve();
    /// Serves on a thread of its own.
    void Start();
    /// Stops serving (from any thread); requests in progress finish.
    void Stop();

private:
    void Handle(const httplib::Request& request, httplib::Response& response);

    std::unique_ptr<StorePool> stores_;
    engine::db::PushKeyGenerator keys_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
};

}  // namespace levelshare
