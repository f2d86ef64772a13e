#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "db/PushKeyGenerator.h"
#include "server/AnswerCache.h"
#include "server/ApiLimits.h"
#include "server/CorsPolicy.h"
#include "server/HttpMessage.h"
#include "server/HttpServer.h"
#include "server/LevelStats.h"
#include "server/RateLimiter.h"
#include "server/StorePool.h"
#include "server/WebSite.h"

namespace levelshare {

/// How a LevelShareServer serves its connections and keeps its answers.
struct ServingOptions {
    HttpLimits limits;
    /// How long an answer of a read is kept (see AnswerCache); 0 keeps none.
    std::chrono::milliseconds cacheAge{1000};
    /// The day the counts of once a day go by, as YYYYMMDD; empty: today in UTC (LevelStats::Today). Read on the
    /// request threads, so it must be safe to call from any of them.
    std::function<int()> today;
};

/// Serves a JSON tree over the REST protocol of hosted realtime JSON tree databases (GET, PUT, POST, PATCH and
/// DELETE of /path.json; GET with orderBy="child"&limitToFirst=n), keeping it in a StorePool. It serves the reads
/// the game makes (one level, or the shared levels by a child with a limit) and the writes of signed devices
/// (see LevelWrites), the counts and records kept under each level (see LevelStats) and the daily boards (see
/// DailyBoard); every write is checked with
/// game::SharedLevelValidator before it commits. A refused request gets 400, 401, 403, 405 or 429 with {"error": "..."}
/// and stores nothing. Connections are served by an HttpServer; the answers of reads are kept in an AnswerCache in
/// front of the handlers, which every successful write empties (a cached answer is only ever a read's: writes always
/// pass their checks).
///
/// With a web site, only targets ending in .json are the API and every other path is a file of the site, so one
/// origin serves the browser game and its sharing. The API's answers carry the CORS headers of cors.
class LevelShareServer {
public:
    /// A server over stores (not yet listening), serving site beside the API when there is one.
    explicit LevelShareServer(std::unique_ptr<StorePool> stores, std::shared_ptr<const WebSite> site = nullptr,
                              CorsPolicy cors = CorsPolicy(), ServingOptions serving = ServingOptions());
    /// Stops serving and waits for the serving thread.
    ~LevelShareServer();
    LevelShareServer(const LevelShareServer&) = delete;
    LevelShareServer& operator=(const LevelShareServer&) = delete;

    /// The limits on what one sender may ask (safe ones unless set); set before serving.
    void SetLimits(const ApiLimits& limits);

    /// Binds to address and port (0: a free one) and starts listening; the port, or -1 (the reason in why) when it
    /// cannot. The port is exclusive: a port another server listens on is "address in use".
    [[nodiscard]] int Bind(const std::string& address, int port, std::string* why = nullptr);
    /// Serves on the calling thread until Stop; false when it could not serve.
    bool Serve();
    /// Serves on a thread of its own.
    void Start();
    /// Stops serving (from any thread); requests in progress finish.
    void Stop();

private:
    [[nodiscard]] bool IsApi(const HttpRequest& request) const;
    /// The headers every answer carries.
    void Decorate(const HttpRequest& request, HttpResponse& response) const;
    /// Answers what needs no store (a file, a preflight, a cached read); false for the rest.
    bool Quick(const HttpRequest& request, HttpResponse& response);
    void Route(const HttpRequest& request, HttpResponse& response);
    void Handle(const HttpRequest& request, HttpResponse& response);
    /// A signed POST of a level's play, clear, like or record, answered in response.
    void WriteStats(LevelStats::Kind kind, const engine::db::DbPath& path, const HttpRequest& request,
                    const std::string& owner, HttpResponse& response);
    /// A read of a daily board (see DailyBoard).
    void ReadDaily(const engine::db::DbPath& path, const HttpRequest& request, HttpResponse& response);
    /// A signed POST of a daily run, played on the real game before it counts.
    void WriteDaily(const engine::db::DbPath& path, const HttpRequest& request, const std::string& owner,
                    HttpResponse& response);
    /// The address a request's limits count against.
    [[nodiscard]] std::string Sender(const HttpRequest& request) const;

    std::unique_ptr<StorePool> stores_;
    std::shared_ptr<const WebSite> site_;
    CorsPolicy cors_;
    engine::db::PushKeyGenerator keys_;
    ApiLimits limits_;
    std::unique_ptr<RateLimiter> perAddress_ = std::make_unique<RateLimiter>(limits_.requestsPerMinute);
    std::unique_ptr<RateLimiter> perOwner_ = std::make_unique<RateLimiter>(limits_.writesPerMinute);
    std::unique_ptr<RateLimiter> dailyRuns_ = std::make_unique<RateLimiter>(limits_.dailyRunsPerMinute);
    AnswerCache cache_;
    std::function<int()> today_;
    std::unique_ptr<HttpServer> http_;
    std::thread thread_;
};

}  // namespace levelshare
