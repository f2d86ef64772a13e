/*
 * Reads the parts of an API request and writes its JSON answers. The readers return a parsed value
 * or throw BadRequest with the reason, so a handler that gets a value back need not test for a
 * malformed one. RequestValue builds on RequestJson, and AnswerError on Answer. UrlParameters
 * refuses nothing.
 */
#include "server/ApiRequest.h"

#include <algorithm>
#include <string_view>

namespace levelshare {

using engine::db::DbJson;
using engine::db::DbPath;

void Answer(HttpResponse& response, int status, const DbJson& body) {
    response.status = status;
    response.SetContent(engine::db::DumpDbJson(body), "application/json; charset=utf-8");
}

void AnswerError(HttpResponse& response, int status, const std::string& why) {
    Answer(response, status, DbJson{{"error", why}});
}

// The target must come without its query: "/a.json?x=1" does not end in .json and is refused. From
// "/custom-levels/x.json" the parser gets "/custom-levels/x".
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
    return std::move(*body);
}

// A body that is written as a whole at a node of the given depth.
DbJson RequestValue(const HttpRequest& request, std::size_t depth) {
    // Text that is not JSON is refused here, before the check of the value against its depth.
    DbJson value = RequestJson(request);
    if (auto problem = engine::db::CheckDbValue(value, depth)) throw BadRequest{*problem};
    return value;
}

// The parameters of the URL's query only, never those of a form-encoded body: clients such as curl -d declare
// JSON bodies so.
std::vector<std::pair<std::string, std::string>> UrlParameters(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> parameters;
    const std::size_t question = target.find('?');
    if (question == std::string::npos) return parameters;
    std::string_view query = std::string_view(target).substr(question + 1);
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        // The last pair has no '&' to drop, and removing more than is left would be undefined;
        // hence the min.
        query.remove_prefix(std::min(pair.size() + 1, query.size()));
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        // Splitting comes before decoding, so an escaped '&' or '=' stays part of its value.
        // "a=1&&b" gives a with "1" and b with "", and repeated names are all kept, in order.
        parameters.emplace_back(
            PercentDecoded(pair.substr(0, equals), true),
            equals == std::string_view::npos ? std::string() : PercentDecoded(pair.substr(equals + 1), true));
    }
    return parameters;
}

}  // namespace levelshare
