/*
 * Answers a REST API over a tree of shared levels, and the files of a web site when there is one.
 * A request meets Quick first, on a network thread; what needs the store goes to a worker, where
 * Route asks Quick again, runs Handle, and then offers the answer of a read to the cache or
 * empties the cache after a successful write. Refusals thrown below Handle become error answers in
 * its catch blocks. Replays run before a write's transaction, and what they relied on is checked
 * again inside it. Limits are set and the port is bound before serving starts.
 */
#include "server/LevelShareServer.h"

#include <charconv>
#include <mutex>
#include <random>

#include "engine/log/Log.h"
#include "game/online/SharedLevelValidator.h"
#include "server/AccessLog.h"
#include "server/ApiRequest.h"
#include "server/DailyBoard.h"
#include "server/DeviceOwner.h"
#include "server/HttpServer.h"
#include "server/LevelStats.h"
#include "server/LevelWrites.h"
#include "server/SharedLevelRows.h"
#include "server/VerifiedMarks.h"

namespace levelshare {

using engine::db::DbJson;
using engine::db::DbPath;
using engine::db::PathValue;

namespace {

// Bodies up to this size are read and then refused with 400; larger ones get the 400 unread (see HttpServer).
constexpr std::size_t kReadLimitBytes = 4u << 20;

struct Query {
    std::optional<DbPath> orderBy;
    std::optional<int64_t> limit;
};

// Each parameter is taken once and only on a GET. A second orderBy, an unknown name, or any
// parameter on a write falls to the last branch and is refused rather than ignored.
Query ReadQuery(const HttpRequest& request) {
    Query query;
    std::optional<std::string> orderBy;
    std::optional<std::string> limitText;
    for (const auto& [name, value] : UrlParameters(request.target)) {
        if (request.method == "GET" && name == "orderBy" && !orderBy) {
            orderBy = value;
        } else if (request.method == "GET" && name == "limitToFirst" && !limitText) {
            limitText = value;
        } else {
            // The name is the client's own text, so no more than its first 40 characters go back
            // in the answer.
            throw BadRequest{"unsupported query parameter '" + name.substr(0, 40) + "'"};
        }
    }
    if (orderBy) {
        std::string error;
        // The value is JSON text and must arrive with its quotes: "magicNumber" parses as a
        // string, while 25 parses as a number and is refused below like text that does not parse
        // at all.
        auto child = engine::db::ParseDbJson(*orderBy, error);
        std::optional<DbPath> path;
        if (child && child->is_string()) path = DbPath::Parse(child->get<std::string>());
        if (!path || path->IsRoot())
            throw BadRequest{"orderBy must name a child in quotes, e.g. orderBy=\"magicNumber\""};
        query.orderBy = std::move(*path);
    }
    if (limitText) {
        int64_t limit = 0;
        const auto [end, ec] = std::from_chars(limitText->data(), limitText->data() + limitText->size(), limit);
        // from_chars stops at the first character it cannot use, so where it stopped is compared
        // too: 25 passes, 25x stops at the x, a number too large for int64 sets ec, and 0 or -3
        // fails the last test.
        if (ec != std::errc() || end != limitText->data() + limitText->size() || limit < 1) {
            throw BadRequest{"limitToFirst must be a whole number of at least 1"};
        }
        if (!query.orderBy) throw BadRequest{"limitToFirst needs orderBy"};
        query.limit = limit;
    }
    return query;
}

// Most levels one read of the list may ask for; the game asks for 25.
constexpr int64_t kMaxListLimit = 100;

// Only the reads the game makes are served: a level (or a member of one), and the list by a child with a limit.
// Anything else would read a whole node, or nodes the API keeps to itself, and is refused before any work.
void CheckRead(const DbPath& path, const Query& query) {
    const std::vector<std::string>& keys = path.Keys();
    // The root path has no keys, so emptiness is tested before the first key is looked at.
    const bool levels = !keys.empty() && keys[0] == game::SharedLevelValidator::kSharedLevelsNode;
    if (!levels)
        throw BadRequest{
            "only custom-levels is served: read custom-levels/<key>.json, or the list with "
            "?orderBy=\"magicNumber\"&limitToFirst=n"};
    // Past this test a read of the list has both an order and a limit, which is what lets the
    // tests below dereference them.
    if (keys.size() == 1 && (!query.orderBy || !query.limit)) {
        throw BadRequest{
            "the whole list is not served: ask for ?orderBy=\"magicNumber\"&limitToFirst=n, n at "
            "most " +
            std::to_string(kMaxListLimit)};
    }
    // The store keeps the list in order of the sort number alone; any other order would sort every level.
    if (keys.size() == 1 && query.orderBy->ToString() != "magicNumber") {
        throw BadRequest{"the list is read ordered by \"magicNumber\""};
    }
    if (keys.size() == 1 && *query.limit > kMaxListLimit) {
        throw BadRequest{"limitToFirst is at most " + std::to_string(kMaxListLimit)};
    }
    if (keys.size() > 1 && query.orderBy) throw BadRequest{"only custom-levels is read ordered"};
}

// Levels written whole keep their verified mark only with a proof that wins them; checked before the store is
// leased, since a replay takes a while and a SQLite store serves one request at a time.
void GateWholeLevels(std::vector<PathValue>& values) {
    // Whole levels, two keys deep like custom-levels/k1, are moved out so the gate can work on
    // them together, and at remembers where each came from. If entries 0 and 2 of three are whole
    // levels, at holds 0 and 2.
    std::vector<PathValue> whole;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::vector<std::string>& keys = values[i].path.Keys();
        if (keys.size() == 2 && keys[0] == game::SharedLevelValidator::kSharedLevelsNode) {
            whole.push_back(std::move(values[i]));
            at.push_back(i);
        }
    }
    // A refusal leaves before the levels are moved back, so values then holds emptied entries. The
    // throw ends the request, and Handle does not read them again.
    if (std::string refusal = GateVerifiedMarks(whole); !refusal.empty()) throw BadRequest{refusal};
    for (std::size_t i = 0; i < at.size(); ++i) values[at[i]] = std::move(whole[i]);
}

// A new sort number, in the range of the game's own.
int64_t DrawMagicNumber() {
    // Requests on several workers can draw at once and the generator is shared state, so the lock
    // covers the draw itself. Both ends of the range can come up.
    static std::mutex mutex;
    static std::mt19937 random(std::random_device{}());
    const std::lock_guard lock(mutex);
    return std::uniform_int_distribution<int64_t>(0, 2147483646)(random);
}

// Turns the members of a PATCH body into full paths under base, checking each value at the depth
// it will have in the tree. One bad member refuses the whole PATCH, since nothing is returned
// until the loop and the overlap check are through.
std::vector<PathValue> PatchValues(const DbPath& base, const DbJson& body) {
    if (!body.is_object()) throw BadRequest{"a PATCH body is an object of paths and values"};
    std::vector<PathValue> values;
    for (const auto& [text, value] : body.items()) {
        std::string error;
        auto rel = DbPath::Parse(text, &error);
        // A member path that is empty would name base itself, so it is refused together with those
        // that do not parse.
        if (!rel || rel->IsRoot()) throw BadRequest{"invalid update path: " + (rel ? "the path is empty" : error)};
        auto full = base.Join(*rel);
        if (!full) throw BadRequest{"invalid update path: deeper than 32 keys"};
        if (auto problem = engine::db::CheckDbValue(value, full->Depth())) throw BadRequest{*problem};
        values.push_back({std::move(*full), value});
    }
    if (values.empty()) throw BadRequest{"nothing to update"};
    // Sorting puts a path right before the paths inside it, so comparing neighbours is enough to
    // find an overlap. With k1 and k1/name in one body, the second lies inside the first, and
    // which value should win would be unclear.
    std::sort(values.begin(), values.end(), [](const PathValue& a, const PathValue& b) { return a.path < b.path; });
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i - 1].path.Contains(values[i].path)) {
            throw BadRequest{"update path '" + values[i].path.ToString() + "' lies inside '" +
                             values[i - 1].path.ToString() + "'"};
        }
    }
    return values;
}

// The entry's time is when the request's headers arrived, found by taking the elapsed microseconds
// off the present time. With Info logging off it returns before building the entry.
void LogAccess(const HttpRequest& request, const HttpResponse& response, std::size_t bytesSent, long long micros) {
    if (!engine::log::Enabled(engine::log::Level::Info)) return;
    AccessEntry entry;
    entry.time = std::chrono::system_clock::now() - std::chrono::microseconds(micros);
    entry.method = request.method;
    entry.target = request.target;
    entry.status = response.status;
    entry.bytesSent = bytesSent;
    entry.micros = micros;
    engine::log::WriteFormatted(engine::log::Level::Info, AccessLog::Line(entry));
}

// An unknown method counts as a write too. That costs nothing in Route, because Handle answers it
// 405 and only a 2xx empties the cache.
bool IsWrite(const std::string& method) {
    return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

}  // namespace

// The handlers capture this, so the server object must outlive the HttpServer that calls them. The
// HttpServer is built last, when the members the handlers use are ready.
LevelShareServer::LevelShareServer(std::unique_ptr<StorePool> stores, std::shared_ptr<const WebSite> site,
                                   CorsPolicy cors, ServingOptions serving)
    : stores_(std::move(stores)),
      site_(std::move(site)),
      cors_(std::move(cors)),
      cache_(serving.cacheAge),
      today_(serving.today ? std::move(serving.today) : std::function<int()>(LevelStats::Today)) {
    HttpHandlers handlers;
    // Decorate runs here only when Quick has answered. On false the request goes on to the answer
    // handler, which decorates the response once it is made.
    handlers.quick = [this](const HttpRequest& request, HttpResponse& response) {
        if (!Quick(request, response)) return false;
        Decorate(request, response);
        return true;
    };
    handlers.answer = [this](const HttpRequest& request, HttpResponse& response) {
        Route(request, response);
        Decorate(request, response);
    };
    handlers.refused = [this](const HttpRequest& request, int status, const std::string& why, HttpResponse& response) {
        // HttpServer turns away a body over its read limit before Handle sees it. Answering with
        // the same status and text as Handle's own size check means a client sees one limit,
        // whether its body was read or not.
        if (status == 413) {
            AnswerError(response, 400, "the request body is larger than 262144 bytes");
        } else {
            AnswerError(response, status, why);
        }
        Decorate(request, response);
    };
    handlers.sent = LogAccess;
    // Replaces any body limit the caller passed in serving.limits; the other limits pass through
    // unchanged.
    serving.limits.bodyBytes = kReadLimitBytes;
    http_ = std::make_unique<HttpServer>(std::move(handlers), serving.limits);
}

// Serving has to end before the members go, since the handlers use them. Destroying a std::thread
// that is still joinable would also end the program.
LevelShareServer::~LevelShareServer() {
    Stop();
}

int LevelShareServer::Bind(const std::string& address, int port, std::string* why) {
    return http_->Bind(address, port, why);
}

bool LevelShareServer::Serve() {
    return http_->Serve();
}

// Bind has to succeed first: Serve returns false when nothing is bound, and that result is dropped
// here. A second Start needs a Stop before it, since assigning over a joinable std::thread ends
// the program.
void LevelShareServer::Start() {
    thread_ = std::thread([this] { Serve(); });
}

void LevelShareServer::Stop() {
    http_->Stop();
    // The thread is joinable only after Start. When the caller runs Serve on its own thread there
    // is nothing to join, and a repeated Stop finds it joined already.
    if (thread_.joinable()) thread_.join();
}

void LevelShareServer::Decorate(const HttpRequest& request, HttpResponse& response) const {
    response.SetHeader("X-Content-Type-Options", "nosniff");
    if (IsApi(request)) cors_.Decorate(request, response);
}

// Without a site every path is the API, so a path that lacks .json also reaches Handle. With one,
// the ending alone decides, so a site file whose name ends in .json cannot be reached as a file.
bool LevelShareServer::IsApi(const HttpRequest& request) const {
    return !site_ || request.path.ends_with(".json");
}

// Files and OPTIONS requests are always answered here, so the false that sends a request to Handle
// can only come from the cache.
bool LevelShareServer::Quick(const HttpRequest& request, HttpResponse& response) {
    if (!IsApi(request)) {
        site_->Answer(request, response);
    } else if (request.method == "OPTIONS") {
        if (!cors_.AnswerPreflight(request, response)) AnswerError(response, 403, "this origin is not allowed");
    } else {
        return cache_.Answer(request, response);
    }
    return true;
}

void LevelShareServer::Route(const HttpRequest& request, HttpResponse& response) {
    // HttpServer has already tried Quick on the network thread. It is asked again because another
    // request may have filled the cache while this one waited for a worker.
    if (Quick(request, response)) return;
    // Only reads are answered from the cache: every write goes through Handle and its checks.
    const uint64_t generation = cache_.Generation();
    // The generation above is taken before the store is read and handed to Keep afterwards. Taken
    // after the read, it could not show that a write emptied the cache in between, and an outdated
    // answer might be kept.
    Handle(request, response);
    if (!IsWrite(request.method)) {
        cache_.Keep(generation, request, response);
    } else if (response.status >= 200 && response.status < 300) {
        // Reached only by a write that succeeded. A refused one stored nothing, so the cached
        // answers still hold and stay.
        cache_.Invalidate();
    }
}

// The limiters are built anew because each takes its rate when constructed, so whatever they had
// counted is forgotten.
void LevelShareServer::SetLimits(const ApiLimits& limits) {
    limits_ = limits;
    perAddress_ = std::make_unique<RateLimiter>(limits.requestsPerMinute);
    perOwner_ = std::make_unique<RateLimiter>(limits.writesPerMinute);
    dailyRuns_ = std::make_unique<RateLimiter>(limits.dailyRunsPerMinute);
}

std::string LevelShareServer::Sender(const HttpRequest& request) const {
    if (!limits_.trustForwardedFor) return request.remoteAddress;
    // The proxy appends the address it saw; anything before it is the client's own say.
    const std::string forwarded = request.Header("X-Forwarded-For");
    // From "a, b, c" this takes c, and a header without a comma is taken whole. A missing header,
    // or one that ends in a comma, leaves nothing, and the address of the connection is used
    // instead.
    const std::size_t comma = forwarded.rfind(',');
    std::string last = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
    std::erase(last, ' ');
    return last.empty() ? request.remoteAddress : last;
}

// The steps run from cheap to costly: the address limit, the body's size, the path and query, then
// for writes the signature and the device's limit, and only then the body's JSON, any replay and
// the store. Work added here belongs after the checks that can refuse it.
void LevelShareServer::Handle(const HttpRequest& request, HttpResponse& response) {
    try {
        // Take gives 0 when the request may go on, and otherwise the seconds to wait, which end up
        // in the Retry-After header.
        if (const int wait = perAddress_->Take(Sender(request))) {
            throw ApiRefusal{429, "too many requests from this address; try again later", wait};
        }
        if (request.body.size() > game::SharedLevelValidator::kMaxBodyBytes) {
            throw BadRequest{"the request body is larger than 262144 bytes"};
        }
        const DbPath path = RequestPath(request.path);
        const bool daily = !path.IsRoot() && path.Keys().front() == DailyBoard::kNode;
        // Daily reads leave before ReadQuery, which would refuse the parameters that DailyBoard
        // reads for itself.
        if (daily && request.method == "GET") {
            ReadDaily(path, request, response);
            return;
        }
        const Query query = ReadQuery(request);
        const std::string& method = request.method;
        if (method == "GET") {
            CheckRead(path, query);
            engine::db::TextRows rows;
            {
                // Held for the query alone: the answer is made from the rows' text after the store is free.
                auto store = stores_->Acquire();
                // CheckRead lets an order through only for the list, so the other branch reads a
                // single level or a member of one. A level's stats and record are kept under nodes
                // of their own, and ReadPathOf leads there; other paths are read as they stand.
                rows = query.orderBy ? store->QueryRows(path, *query.orderBy, query.limit)
                                     : store->ReadRows(LevelStats::ReadPathOf(path).value_or(path));
            }
            response.status = 200;
            response.SetContent(std::move(rows).Text(), "application/json; charset=utf-8");
            return;
        }
        if (method != "PUT" && method != "POST" && method != "PATCH" && method != "DELETE") {
            AnswerError(response, 405, "method not allowed");
            return;
        }
        // Never logged, never stored: only its hash names the device.
        const std::optional<std::string> owner = DeviceOwner::FromAuthorization(request.Header("Authorization"));
        if (!owner) throw ApiRefusal{401, "writes are signed: Authorization: Bearer <the device's secret>"};
        // Counted by device, on top of the address limit above, so changing address does not give
        // a device more writes.
        if (const int wait = perOwner_->Take(*owner)) {
            throw ApiRefusal{429, "too many writes from this device; try again later", wait};
        }
        // Every daily write ends here, so none of them reaches the general tree writes below.
        if (daily) {
            WriteDaily(path, request, *owner, response);
            return;
        }
        // Only a POST counts a play, clear, like or record. Another method on the same path
        // carries on to LevelWrites and its rules.
        if (const auto kind = LevelStats::KindOf(path); kind && method == "POST") {
            WriteStats(*kind, path, request, *owner, response);
            return;
        }
        std::vector<PathValue> values;
        std::string key;
        if (method == "PUT") {
            values.push_back({path, RequestValue(request, path.Depth())});
        } else if (method == "POST") {
            // Drawn once, outside the planner, so a retried transaction adds the same child under
            // the same key.
            key = keys_.Next();
            auto child = path.Child(key);
            if (!child) throw BadRequest{"cannot add a child 32 keys deep"};
            DbJson value = RequestValue(request, child->Depth());
            if (value.is_null()) throw BadRequest{"nothing to add"};
            values.push_back({*child, std::move(value)});
        } else if (method == "PATCH") {
            values = PatchValues(path, RequestJson(request));
        }
        GateWholeLevels(values);
        // Planned inside the write's transaction, so the owner it checks is the owner when it commits. It may run
        // again when the transaction is retried: it leaves values as they are.
        LevelWrites::Plan plan;
        // The planner captures locals by reference, which holds because Write calls it before this
        // function returns. A PUT, POST or PATCH assigns plan afresh on each run, so nothing of an
        // abandoned attempt is left in it.
        const engine::db::JsonTreeStore::Planner planner = [&](const engine::db::JsonTreeStore::Reader& read) {
            LevelWrites writes(read, limits_, DrawMagicNumber);
            if (method == "PUT") {
                plan = writes.Put(path, values.front().value, *owner);
            } else if (method == "POST") {
                plan = writes.Post(path, key, values.front().value, *owner);
            } else if (method == "PATCH") {
                plan = writes.Patch(path, values, *owner);
            } else {
                writes.Delete(path, *owner);
            }
            return plan.values;
        };
        stores_->Write(planner, SharedLevelRows::Check);
        // Reached only after Write has returned. A throw from the planner, the check or the store
        // goes to the handlers below instead, so success is not reported for a write that failed.
        Answer(response, 200, plan.answer);
    } catch (const ApiRefusal& refusal) {
        AnswerError(response, refusal.status, refusal.why);
        // Only the rate limits set a wait, so other refusals carry no Retry-After.
        if (refusal.retryAfterSeconds > 0) response.SetHeader("Retry-After", std::to_string(refusal.retryAfterSeconds));
    } catch (const BadRequest& bad) {
        AnswerError(response, 400, bad.why);
    } catch (const engine::db::DbRefusedError& refused) {
        // Handlers are tried in order, so the refusals, whose text the client may read, stand
        // before the general one, which answers 500.
        AnswerError(response, 400, refused.what());
    } catch (const std::exception& failure) {
        // The details may name tables and hosts: they go to the log, the client learns only that it failed.
        engine::log::Error("server", request.method, " ", request.path, " failed: ", failure.what());
        AnswerError(response, 500, "the store failed; try again later");
    }
}

void LevelShareServer::WriteStats(LevelStats::Kind kind, const DbPath& path, const HttpRequest& request,
                                  const std::string& owner, HttpResponse& response) {
    // There is a second key because KindOf accepts only paths of exactly three.
    const std::string& key = path.Keys()[1];
    // Filled only for a record, and its presence later picks KeepRecord over Count.
    std::optional<LevelStats::CheckedRecord> record;
    if (kind == LevelStats::Kind::Record) {
        const DbJson body = RequestJson(request);
        DbJson level;
        DbJson current;
        {
            // One lease covers both reads, and the braces give the store back before the replay
            // starts.
            auto store = stores_->Acquire();
            level =
                store->Read(*DbPath().Child(std::string(game::SharedLevelValidator::kSharedLevelsNode))->Child(key));
            current = store->Read(*LevelStats::ReadPathOf(path));
        }
        // Played with no store held; the write checks again that the level and the record it beats are still so.
        record = LevelStats::CheckRecord(key, level, current, body);
    }
    LevelWrites::Plan plan;
    // Read once, outside the planner, so a transaction retried across midnight still counts for
    // the same day.
    const int today = today_();
    const engine::db::JsonTreeStore::Planner planner = [&](const engine::db::JsonTreeStore::Reader& read) {
        LevelStats stats(read, today);
        plan = record ? stats.KeepRecord(*record) : stats.Count(kind, key, owner);
        return plan.values;
    };
    stores_->Write(planner, SharedLevelRows::Check);
    Answer(response, 200, plan.answer);
}

// The daily board's requests.
void LevelShareServer::ReadDaily(const DbPath& path, const HttpRequest& request, HttpResponse& response) {
    const std::optional<DailyBoard::BoardRead> read = DailyBoard::BoardReadOf(path);
    if (!read) throw ApiRefusal{400, "not a daily board"};
    DailyBoard::ReadAsk ask = DailyBoard::ReadAskOf(UrlParameters(request.target));
    // A distance given in the path takes the place of one in the query.
    if (read->at) ask.distance = read->at;
    DbJson board;
    {
        auto store = stores_->Acquire();
        board = store->Read(DailyBoard::BoardPath(read->date));
    }
    Answer(response, 200, DailyBoard::Answer(read->date, board, ask.limit, ask.distance));
}

// A run is checked twice against the board: here on a copy read beforehand, so a hopeless one
// costs no replay, and again by Keep inside the transaction, since other runs may have entered
// meanwhile.
void LevelShareServer::WriteDaily(const DbPath& path, const HttpRequest& request, const std::string& owner,
                                  HttpResponse& response) {
    const std::optional<int> date = DailyBoard::RunsDateOf(path);
    if (!date || request.method != "POST") {
        throw ApiRefusal{405, "a daily run is a POST of daily/<YYYY-MM-DD>/runs.json"};
    }
    DailyBoard::CheckDateIsNear(*date, std::chrono::system_clock::now());
    // Each run is played on the real game: a device gets a few a minute, beside its other writes.
    if (const int wait = dailyRuns_->Take(owner)) {
        throw ApiRefusal{429, "too many daily runs from this device; try again later", wait};
    }
    const DbJson body = RequestJson(request);
    DbJson board;
    {
        auto store = stores_->Acquire();
        board = store->Read(DailyBoard::BoardPath(*date));
    }
    const DailyBoard::CheckedRun run = DailyBoard::ReadRun(*date, owner, body, board);
    // Played with no store held; the write checks again that the run still enters the board.
    DailyBoard::CheckRun(run);
    LevelWrites::Plan plan;
    const engine::db::JsonTreeStore::Planner planner = [&](const engine::db::JsonTreeStore::Reader& read) {
        // The run is const and was checked outside, so a retry only repeats the comparison with
        // the board as it is then.
        plan = DailyBoard(read).Keep(run);
        return plan.values;
    };
    stores_->Write(planner, SharedLevelRows::Check);
    Answer(response, 200, plan.answer);
}

}  // namespace levelshare
