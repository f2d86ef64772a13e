/*
 * Answers HTTP requests on a JSON tree held in a store pool, with an optional web site beside it.
 * Quick deals with site pages, CORS preflights and cached answers; what it leaves goes through
 * Route to Handle, which parses the path, query and body and then reads or writes the store. The
 * parsing helpers report bad input by throwing BadRequest, which Handle turns into a 400, so they
 * must be called inside its try block. The handlers given to the HTTP server capture this object,
 * so it has to outlive all serving.
 */
#include "tools/levelshare-server/LevelShareServer.h"

#include <charconv>

#include "engine/log/Log.h"
#include "game/online/SharedLevelValidator.h"
#include "tools/levelshare-server/AccessLog.h"
#include "tools/levelshare-server/HttpServer.h"
#include "tools/levelshare-server/SharedLevelRows.h"
#include "tools/levelshare-server/VerifiedMarks.h"

namespace levelshare {

using engine::db::DbJson;
using engine::db::DbPath;
using engine::db::PathValue;

namespace {

// Bodies up to this size are read and then refused with 400; larger ones get the 400 unread (see HttpServer).
constexpr std::size_t kReadLimitBytes = 4u << 20;

// A request the server refuses with 400.
struct BadRequest {
    // Sent to the client word for word, so it must hold nothing internal.
    std::string why;
};

void Answer(HttpResponse& response, int status, const DbJson& body) {
    response.status = status;
    response.SetContent(engine::db::DumpDbJson(body), "application/json; charset=utf-8");
}

void AnswerError(HttpResponse& response, int status, const std::string& why) {
    Answer(response, status, DbJson{{"error", why}});
}

DbPath RequestPath(const std::string& target) {
    constexpr std::string_view kSuffix = ".json";
    if (!target.ends_with(kSuffix)) throw BadRequest{"paths end in .json, e.g. /custom-levels.json"};
    std::string error;
    auto path = DbPath::Parse(std::string_view(target).substr(0, target.size() - kSuffix.size()), &error);
    if (!path) throw BadRequest{error};
    return *path;
}

DbJson RequestJson(const HttpRequest& request) {
    std::string error;
    auto body = engine::db::ParseDbJson(request.body, error);
    if (!body) throw BadRequest{error};
    // The move is spelled out because *body is not the name of a local variable: a plain return
    // would copy the tree.
    return std::move(*body);
}

// A body that is written as a whole at a node of the given depth.
DbJson RequestValue(const HttpRequest& request, std::size_t depth) {
    DbJson value = RequestJson(request);
    if (auto problem = engine::db::CheckDbValue(value, depth)) throw BadRequest{*problem};
    return value;
}

// ReadQuery sets limit only together with orderBy, so a read without orderBy has no limit to
// honour.
struct Query {
    std::optional<DbPath> orderBy;
    std::optional<int64_t> limit;
};

// The parameters of the URL's query only, never those of a form-encoded body: clients such as curl -d declare
// JSON bodies so.
std::vector<std::pair<std::string, std::string>> UrlParameters(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> parameters;
    const std::size_t question = target.find('?');
    if (question == std::string::npos) return parameters;
    std::string_view query = std::string_view(target).substr(question + 1);
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        // The last pair has no '&' behind it: for "a=1" the pair is 3 long, and removing 4 would
        // run past the end, hence the min.
        query.remove_prefix(std::min(pair.size() + 1, query.size()));
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        // Splitting comes before decoding, so an encoded %26 or %3D stays part of its name or
        // value. Only the first '=' splits, and a name without one gets an empty value.
        parameters.emplace_back(
            PercentDecoded(pair.substr(0, equals), true),
            equals == std::string_view::npos ? std::string() : PercentDecoded(pair.substr(equals + 1), true));
    }
    return parameters;
}

// Takes orderBy and limitToFirst at most once each, and only on a GET. A repeated one falls
// through to the refusal, as does any parameter on a write. The values are interpreted after the
// loop, so their order in the URL does not matter.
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
            throw BadRequest{"unsupported query parameter '" + name.substr(0, 40) + "'"};
        }
    }
    if (orderBy) {
        std::string error;
        auto child = engine::db::ParseDbJson(*orderBy, error);
        std::optional<DbPath> path;
        // The value is JSON, which is why the quotes are required: "magicNumber" in quotes parses
        // to a string, while the bare word does not parse at all.
        if (child && child->is_string()) path = DbPath::Parse(child->get<std::string>());
        if (!path || path->IsRoot())
            throw BadRequest{"orderBy must name a child in quotes, e.g. orderBy=\"magicNumber\""};
        query.orderBy = std::move(*path);
    }
    if (limitText) {
        int64_t limit = 0;
        const auto [end, ec] = std::from_chars(limitText->data(), limitText->data() + limitText->size(), limit);
        // from_chars stops at the first character that is not part of the number, so the end test
        // is what refuses "10x". The error code covers empty text and overflow, and the last test
        // covers 0 and negatives.
        if (ec != std::errc() || end != limitText->data() + limitText->size() || limit < 1) {
            throw BadRequest{"limitToFirst must be a whole number of at least 1"};
        }
        if (!query.orderBy) throw BadRequest{"limitToFirst needs orderBy"};
        query.limit = limit;
    }
    return query;
}

/// The values of a write, their verified marks checked (see VerifiedMarks.h).
std::vector<PathValue> Gated(std::vector<PathValue> values) {
    if (std::string refusal = GateVerifiedMarks(values); !refusal.empty()) throw BadRequest{refusal};
    return values;
}

// Each member name is a path relative to base, so one PATCH can set several nodes: under a, the
// name b/c writes a/b/c. Values are checked at their full depth, not at their depth in the body.
std::vector<PathValue> PatchValues(const DbPath& base, const DbJson& body) {
    if (!body.is_object()) throw BadRequest{"a PATCH body is an object of paths and values"};
    std::vector<PathValue> values;
    for (const auto& [text, value] : body.items()) {
        std::string error;
        auto rel = DbPath::Parse(text, &error);
        if (!rel || rel->IsRoot()) throw BadRequest{"invalid update path: " + (rel ? "the path is empty" : error)};
        auto full = base.Join(*rel);
        if (!full) throw BadRequest{"invalid update path: deeper than 32 keys"};
        if (auto problem = engine::db::CheckDbValue(value, full->Depth())) throw BadRequest{*problem};
        values.push_back({std::move(*full), value});
    }
    // Comparing neighbours is enough only while the path order puts a node directly before
    // everything beneath it. With a, a/b and c, the pair a and a/b is refused, since the outcome
    // would depend on which was written first.
    std::sort(values.begin(), values.end(), [](const PathValue& a, const PathValue& b) { return a.path < b.path; });
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i - 1].path.Contains(values[i].path)) {
            throw BadRequest{"update path '" + values[i].path.ToString() + "' lies inside '" +
                             values[i - 1].path.ToString() + "'"};
        }
    }
    return values;
}

void LogAccess(const HttpRequest& request, const HttpResponse& response, std::size_t bytesSent, long long micros) {
    if (!engine::log::Enabled(engine::log::Level::Info)) return;
    AccessEntry entry;
    // This runs once the response has been sent, so the start of the request is now less its
    // duration.
    entry.time = std::chrono::system_clock::now() - std::chrono::microseconds(micros);
    entry.method = request.method;
    entry.target = request.target;
    entry.status = response.status;
    entry.bytesSent = bytesSent;
    entry.micros = micros;
    engine::log::WriteFormatted(engine::log::Level::Info, AccessLog::Line(entry));
}

// Any unknown method counts as a write too, so Route never offers its answer to the cache.
bool IsWrite(const std::string& method) {
    return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

}  // namespace

LevelShareServer::LevelShareServer(std::unique_ptr<StorePool> stores, std::shared_ptr<const WebSite> site,
                                   CorsPolicy cors, ServingOptions serving)
    : stores_(std::move(stores)), site_(std::move(site)), cors_(std::move(cors)), cache_(serving.cacheAge) {
    HttpHandlers handlers;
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
        // An oversized body gets the same status and text here as in Handle, whether or not it was
        // small enough to be read.
        if (status == 413) {
            AnswerError(response, 400, "the request body is larger than 262144 bytes");
        } else {
            AnswerError(response, status, why);
        }
        Decorate(request, response);
    };
    handlers.sent = LogAccess;
    // Set on top of the caller's limits, so it replaces any bodyBytes they carry.
    serving.limits.bodyBytes = kReadLimitBytes;
    http_ = std::make_unique<HttpServer>(std::move(handlers), serving.limits);
}

// Serving has to end before the members go: the handlers use them through this, and destroying a
// std::thread that is still joinable terminates the process.
LevelShareServer::~LevelShareServer() {
    Stop();
}

int LevelShareServer::Bind(const std::string& address, int port, std::string* why) {
    return http_->Bind(address, port, why);
}

bool LevelShareServer::Serve() {
    return http_->Serve();
}

void LevelShareServer::Start() {
    // Needs a Stop before it can be called again, since assigning to a joinable std::thread
    // terminates the process. The result of Serve is dropped here.
    thread_ = std::thread([this] { Serve(); });
}

void LevelShareServer::Stop() {
    http_->Stop();
    // Serve returns only after the stop above, so joining first would wait forever. Without a
    // Start, or on a second call, there is nothing to join.
    if (thread_.joinable()) thread_.join();
}

void LevelShareServer::Decorate(const HttpRequest& request, HttpResponse& response) const {
    response.SetHeader("X-Content-Type-Options", "nosniff");
    if (IsApi(request)) cors_.Decorate(request, response);
}

// Without a site every path belongs to the API, so a path without .json gets the 400 from
// RequestPath. False therefore implies that site_ is set, which Quick relies on when it
// dereferences it.
bool LevelShareServer::IsApi(const HttpRequest& request) const {
    return !site_ || request.path.ends_with(".json");
}

// True means the response is complete, even when it is a refusal; false leaves the request to
// Handle.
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
    if (Quick(request, response)) return;
    // Only reads are answered from the cache: every write goes through Handle and its checks.
    const uint64_t generation = cache_.Generation();
    Handle(request, response);
    if (!IsWrite(request.method)) {
        // The generation was read before the store was, so an answer overtaken by a concurrent
        // write can be told from a current one. Reading it after Handle would lose that. Failed
        // reads are handed over too.
        cache_.Keep(generation, request, response);
    } else if (response.status >= 200 && response.status < 300) {
        // Comes after the commit, as a read between an earlier call and the commit could put the
        // old value back. No path is passed, so the call cannot be narrowed to the node written.
        cache_.Invalidate();
    }
}

void LevelShareServer::Handle(const HttpRequest& request, HttpResponse& response) {
    try {
        if (request.body.size() > game::SharedLevelValidator::kMaxBodyBytes) {
            throw BadRequest{"the request body is larger than 262144 bytes"};
        }
        const DbPath path = RequestPath(request.path);
        const Query query = ReadQuery(request);
        const std::string& method = request.method;
        if (method == "GET") {
            // Declared outside the inner block so that the rows outlive the borrowed store.
            engine::db::TextRows rows;
            {
                // Held for the query alone: the answer is made from the rows' text after the store is free.
                auto store = stores_->Acquire();
                rows = query.orderBy ? store->QueryRows(path, *query.orderBy, query.limit) : store->ReadRows(path);
            }
            response.status = 200;
            response.SetContent(std::move(rows).Text(), "application/json; charset=utf-8");
        } else if (method == "PUT") {
            std::vector<PathValue> values = Gated({{path, RequestValue(request, path.Depth())}});
            stores_->Write(values, SharedLevelRows::Check);
            Answer(response, 200, values.front().value);
        } else if (method == "POST") {
            // The key is drawn before the body is parsed because the value is checked at the
            // child's depth, one below path. A refused POST therefore still uses up a key.
            const std::string key = keys_.Next();
            auto child = path.Child(key);
            if (!child) throw BadRequest{"cannot add a child 32 keys deep"};
            DbJson value = RequestValue(request, child->Depth());
            // A null written at a path is how DELETE removes it, so adding one would hand out a
            // name with nothing behind it.
            if (value.is_null()) throw BadRequest{"nothing to add"};
            stores_->Write(Gated({{*child, std::move(value)}}), SharedLevelRows::Check);
            Answer(response, 200, DbJson{{"name", key}});
        } else if (method == "PATCH") {
            const DbJson body = RequestJson(request);
            stores_->Write(Gated(PatchValues(path, body)), SharedLevelRows::Check);
            Answer(response, 200, body);
        } else if (method == "DELETE") {
            stores_->Write({{path, DbJson()}}, SharedLevelRows::Check);
            Answer(response, 200, DbJson());
        } else {
            AnswerError(response, 405, "method not allowed");
        }
    } catch (const BadRequest& bad) {
        AnswerError(response, 400, bad.why);
    } catch (const engine::db::DbRefusedError& refused) {
        // Handlers are tried in order, so this one must stay above the std::exception one: a
        // refusal is a 400 with its reason, not a store failure.
        AnswerError(response, 400, refused.what());
    } catch (const std::exception& failure) {
        // The details may name tables and hosts: they go to the log, the client learns only that it failed.
        engine::log::Error("server", request.method, " ", request.path, " failed: ", failure.what());
        AnswerError(response, 500, "the store failed; try again later");
    }
}

}  // namespace levelshare
