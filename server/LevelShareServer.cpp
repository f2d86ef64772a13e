#include "server/LevelShareServer.h"

#include <httplib.h>

#include <charconv>

#include "engine/log/Log.h"
#include "game/online/SharedLevelValidator.h"
#include "server/AccessLog.h"
#include "server/SharedLevelRows.h"
#include "server/VerifiedMarks.h"

namespace levelshare {

using engine::db::DbJson;
using engine::db::DbPath;
using engine::db::PathValue;

namespace {

// Bodies up to this size are read and then refused with 400, so the client sees the answer instead of a reset
// connection; only larger ones are cut off unread.
constexpr std::size_t kReadLimitBytes = 4u << 20;
constexpr time_t kSocketTimeoutSeconds = 5;

// A request the server refuses with 400.
struct BadRequest {
    std::string why;
};

void Answer(httplib::Response& response, int status, const DbJson& body) {
    response.status = status;
    response.set_content(engine::db::DumpDbJson(body), "application/json; charset=utf-8");
}

void AnswerError(httplib::Response& response, int status, const std::string& why) {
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

DbJson RequestJson(const httplib::Request& request) {
    std::string error;
    auto body = engine::db::ParseDbJson(request.body, error);
    if (!body) throw BadRequest{error};
    return std::move(*body);
}

// A body that is written as a whole at a node of the given depth.
DbJson RequestValue(const httplib::Request& request, std::size_t depth) {
    DbJson value = RequestJson(request);
    if (auto problem = engine::db::CheckDbValue(value, depth)) throw BadRequest{*problem};
    return value;
}

struct Query {
    std::optional<DbPath> orderBy;
    std::optional<int64_t> limit;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

// The parameters of the URL's query only: the library also adds those of a form-encoded body, which clients such
// as curl -d declare for JSON bodies.
std::vector<std::pair<std::string, std::string>> UrlParameters(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> parameters;
    const std::size_t question = target.find('?');
    if (question == std::string::npos) return parameters;
    std::string_view query = std::string_view(target).substr(question + 1);
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        query.remove_prefix(std::min(pair.size() + 1, query.size()));
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        parameters.emplace_back(PercentDecoded(pair.substr(0, equals)), equals == std::string_view::npos
                                                                            ? std::string()
                                                                            : PercentDecoded(pair.substr(equals + 1)));
    }
    return parameters;
}

Query ReadQuery(const httplib::Request& request) {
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
        if (child && child->is_string()) path = DbPath::Parse(child->get<std::string>());
        if (!path || path->IsRoot())
            throw BadRequest{"orderBy must name a child in quotes, e.g. orderBy=\"magicNumber\""};
        query.orderBy = std::move(*path);
    }
    if (limitText) {
        int64_t limit = 0;
        const auto [end, ec] = std::from_chars(limitText->data(), limitText->data() + limitText->size(), limit);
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
    std::sort(values.begin(), values.end(), [](const PathValue& a, const PathValue& b) { return a.path < b.path; });
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i - 1].path.Contains(values[i].path)) {
            throw BadRequest{"update path '" + values[i].path.ToString() + "' lies inside '" +
                             values[i - 1].path.ToString() + "'"};
        }
    }
    return values;
}

// When the request this thread is answering came; a request that never reached routing (refused while its
// headers were read) finds it unset. The library answers each connection's requests on one thread, in turn.
thread_local std::optional<std::chrono::steady_clock::time_point> tRequestStart;
thread_local std::chrono::system_clock::time_point tRequestTime;

void LogAccess(const httplib::Request& request, const httplib::Response& response) {
    const auto now = std::chrono::steady_clock::now();
    const auto start = std::exchange(tRequestStart, std::nullopt);
    if (!engine::log::Enabled(engine::log::Level::Info)) return;
    AccessEntry entry;
    entry.time = start ? tRequestTime : std::chrono::system_clock::now();
    entry.method = request.method;
    entry.target = request.target;
    entry.status = response.status;
    // A HEAD answer, a 204 and a 304 announce a body but send none.
    const bool bodiless = request.method == "HEAD" || response.status == 204 || response.status == 304;
    // A file of the site is sent by a content provider, which leaves the body empty.
    const std::size_t bytes = response.content_provider_ ? response.content_length_ : response.body.size();
    entry.bytesSent = bodiless ? 0 : bytes;
    if (start) entry.micros = std::chrono::duration_cast<std::chrono::microseconds>(now - *start).count();
    engine::log::WriteFormatted(engine::log::Level::Info, AccessLog::Line(entry));
}

}  // namespace

LevelShareServer::LevelShareServer(std::unique_ptr<StorePool> stores, std::shared_ptr<const WebSite> site,
                                   CorsPolicy cors)
    : stores_(std::move(stores)),
      site_(std::move(site)),
      cors_(std::move(cors)),
      http_(std::make_unique<httplib::Server>()) {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Route(request, response);
    };
    http_->Get(".*", handler).Put(".*", handler).Post(".*", handler).Patch(".*", handler).Delete(".*", handler);
    http_->Options(".*", handler);
    http_->set_payload_max_length(kReadLimitBytes);
    http_->set_tcp_nodelay(true);
    http_->set_read_timeout(kSocketTimeoutSeconds, 0);
    http_->set_write_timeout(kSocketTimeoutSeconds, 0);
    http_->set_keep_alive_timeout(kSocketTimeoutSeconds);
    // Answers the library makes itself (an unknown method, a body past the read limit) get a JSON error too.
    http_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                     httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        if (response.status == 413) {
            AnswerError(response, 400, "the request body is larger than 262144 bytes");
        } else {
            AnswerError(response, response.status, "request refused (HTTP " + std::to_string(response.status) + ")");
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    // The access log: the clock starts once a request's headers are read, the line is written after its answer.
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tRequestStart = std::chrono::steady_clock::now();
        tRequestTime = std::chrono::system_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_logger(LogAccess);
    // Runs on every answer, the library's own included, just before it is written.
    http_->set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        response.set_header("X-Content-Type-Options", "nosniff");
        if (IsApi(request)) cors_.Decorate(request, response);
        // 204 and 304 have no body; the library would announce an empty one, which a 204 must not carry and a
        // cache could take for the size of the file a 304 stands for.
        if (response.status == 204 || response.status == 304) response.headers.erase("Content-Length");
    });
}

LevelShareServer::~LevelShareServer() {
    Stop();
}

int LevelShareServer::Bind(const std::string& address, int port) {
    if (port == 0) return http_->bind_to_any_port(address);
    return http_->bind_to_port(address, port) ? port : -1;
}

bool LevelShareServer::Serve() {
    return http_->listen_after_bind();
}

void LevelShareServer::Start() {
    thread_ = std::thread([this] { Serve(); });
}

void LevelShareServer::Stop() {
    http_->stop();
    if (thread_.joinable()) thread_.join();
}

bool LevelShareServer::IsApi(const httplib::Request& request) const {
    return !site_ || request.path.ends_with(".json");
}

void LevelShareServer::Route(const httplib::Request& request, httplib::Response& response) {
    if (!IsApi(request)) {
        site_->Answer(request, response);
    } else if (request.method == "OPTIONS") {
        if (!cors_.AnswerPreflight(request, response)) AnswerError(response, 403, "this origin is not allowed");
    } else {
        Handle(request, response);
    }
}

void LevelShareServer::Handle(const httplib::Request& request, httplib::Response& response) {
    try {
        if (request.body.size() > game::SharedLevelValidator::kMaxBodyBytes) {
            throw BadRequest{"the request body is larger than 262144 bytes"};
        }
        const DbPath path = RequestPath(request.path);
        const Query query = ReadQuery(request);
        const std::string& method = request.method;
        if (method == "GET") {
            auto store = stores_->Acquire();
            Answer(response, 200, query.orderBy ? store->Query(path, *query.orderBy, query.limit) : store->Read(path));
        } else if (method == "PUT") {
            std::vector<PathValue> values = Gated({{path, RequestValue(request, path.Depth())}});
            stores_->Acquire()->Write(values, SharedLevelRows::Check);
            Answer(response, 200, values.front().value);
        } else if (method == "POST") {
            const std::string key = keys_.Next();
            auto child = path.Child(key);
            if (!child) throw BadRequest{"cannot add a child 32 keys deep"};
            DbJson value = RequestValue(request, child->Depth());
            if (value.is_null()) throw BadRequest{"nothing to add"};
            stores_->Acquire()->Write(Gated({{*child, std::move(value)}}), SharedLevelRows::Check);
            Answer(response, 200, DbJson{{"name", key}});
        } else if (method == "PATCH") {
            const DbJson body = RequestJson(request);
            stores_->Acquire()->Write(Gated(PatchValues(path, body)), SharedLevelRows::Check);
            Answer(response, 200, body);
        } else if (method == "DELETE") {
            stores_->Acquire()->Write({{path, DbJson()}}, SharedLevelRows::Check);
            Answer(response, 200, DbJson());
        } else {
            AnswerError(response, 405, "method not allowed");
        }
    } catch (const BadRequest& bad) {
        AnswerError(response, 400, bad.why);
    } catch (const engine::db::DbRefusedError& refused) {
        AnswerError(response, 400, refused.what());
    } catch (const std::exception& failure) {
        // The details may name tables and hosts: they go to the log, the client learns only that it failed.
        engine::log::Error("server", request.method, " ", request.path, " failed: ", failure.what());
        AnswerError(response, 500, "the store failed; try again later");
    }
}

}  // namespace levelshare
