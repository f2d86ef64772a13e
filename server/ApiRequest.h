#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "db/DbPath.h"
#include "db/DbValue.h"
#include "server/HttpMessage.h"

namespace levelshare {

/// The forms of the API's requests and answers: every handler reads its path, body and parameters through these,
/// so a malformed request is refused alike wherever it goes.

/// A request the server refuses with 400, and why.
struct BadRequest {
    std::string why;
};

/// Sets a JSON answer.
void Answer(HttpResponse& response, int status, const engine::db::DbJson& body);
/// Sets the answer {"error": why}.
void AnswerError(HttpResponse& response, int status, const std::string& why);
/// The tree path a target names ("/custom-levels/x.json"); BadRequest for one that names none.
[[nodiscard]] engine::db::DbPath RequestPath(const std::string& target);
/// The request's body as JSON; BadRequest for one that is not.
[[nodiscard]] engine::db::DbJson RequestJson(const HttpRequest& request);
/// A body that is written as a whole at a node of the given depth; BadRequest for one that cannot be.
[[nodiscard]] engine::db::DbJson RequestValue(const HttpRequest& request, std::size_t depth);
/// The parameters of the target's query, decoded.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> UrlParameters(const std::string& target);

}  // namespace levelshare
