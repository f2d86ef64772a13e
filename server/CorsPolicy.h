#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/HttpMessage.h"

namespace levelshare {

/// Which other origins' pages may call the API from a browser. An allowed Origin gets
/// Access-Control-Allow-Origin naming it; any other gets no CORS headers, so the browser keeps the answer from the
/// page. Pages from the server's own origin need nothing. Requests are never refused for their Origin: a browser
/// sends one on same-origin writes too.
class CorsPolicy {
public:
    CorsPolicy() = default;
    /// Allows exactly these origins (each one Problem finds nothing in).
    explicit CorsPolicy(std::vector<std::string> origins) : origins_(std::move(origins)) {}

    /// What is wrong with origin as a browser would send it (scheme://host[:port], lower case, no path, no default
    /// port), or nothing.
    [[nodiscard]] static std::optional<std::string> Problem(std::string_view origin);

    [[nodiscard]] bool Allows(std::string_view origin) const;
    /// Adds the CORS headers of an answer of the API to the request.
    void Decorate(const HttpRequest& request, HttpResponse& response) const;
    /// Answers a preflight OPTIONS request of the API with 204 and the methods and headers allowed (Decorate adds
    /// the origin); false, and nothing set, when its Origin is not allowed. An OPTIONS request without Origin is
    /// not a preflight: it gets 204 and the methods in Allow.
    bool AnswerPreflight(const HttpRequest& request, HttpResponse& response) const;

private:
    std::vector<std::string> origins_;
};

}  // namespace levelshare
