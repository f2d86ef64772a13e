/*
 * Decides which browser origins get CORS headers and checks how a configured origin is spelled.
 * Allows compares whole strings, so Problem looks for spellings a browser would not send, which
 * could never match. Decorate and AnswerPreflight both rely on Allows; a preflight needs both,
 * since only Decorate names the origin.
 */
#include "server/CorsPolicy.h"

#include <algorithm>
#include <charconv>

namespace levelshare {

namespace {

// Leaves out ':' as well, so an IPv6 address without brackets is refused as a host.
bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Returns the problem, or nothing for a host that passes; Problem hands the text on unchanged.
std::optional<std::string> HostProblem(std::string_view host) {
    if (host.empty()) return "it has no host";
    if (host.front() == '[') {
        const bool valid =
            host.size() > 2 && host.back() == ']' && std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
            });
        return valid ? std::nullopt : std::optional<std::string>("its IPv6 address is not [hex:digits] in lower case");
    }
    if (!std::all_of(host.begin(), host.end(), IsHostCharacter)) {
        return "its host may hold only lower-case letters, digits, '-' and '.' (browsers send it in lower case)";
    }
    if (host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos) {
        return "its host has an empty label";
    }
    return std::nullopt;
}

}  // namespace

// The checks run from left to right and the first problem found is the one told. The origin
// "null", which browsers also send, has no "://" and is refused at the first.
std::optional<std::string> CorsPolicy::Problem(std::string_view origin) {
    const std::size_t scheme = origin.find("://");
    if (scheme == std::string_view::npos) return "an origin is scheme://host[:port], e.g. https://levels.example";
    const std::string_view name = origin.substr(0, scheme);
    if (name != "http" && name != "https") return "its scheme must be http or https, in lower case";
    std::string_view authority = origin.substr(scheme + 3);
    if (authority.find_first_of("/?#") != std::string_view::npos) {
        return "an origin has no path, not even a trailing '/'";
    }
    if (authority.find('@') != std::string_view::npos) return "an origin has no user name";
    const std::size_t colon = authority.rfind(':');
    // A colon with a ']' after it belongs to an IPv6 address: "[::1]" has no port, while in
    // "[::1]:8080" the last colon comes after the bracket and starts one.
    const bool hasPort = colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos;
    if (auto problem = HostProblem(hasPort ? authority.substr(0, colon) : authority)) return problem;
    if (!hasPort) return std::nullopt;
    const std::string_view digits = authority.substr(colon + 1);
    int port = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || digits.front() == '0' || ec != std::errc() || end != digits.data() + digits.size() ||
        port > 65535) {
        return "its port must be a number from 1 to 65535";
    }
    if ((name == "http" && port == 80) || (name == "https" && port == 443)) {
        return "browsers leave the default port out of an origin; leave out :" + std::to_string(port);
    }
    return std::nullopt;
}

bool CorsPolicy::Allows(std::string_view origin) const {
    return std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

void CorsPolicy::Decorate(const HttpRequest& request, HttpResponse& response) const {
    // With no origins configured the answer is the same for every Origin, so it needs no Vary.
    if (origins_.empty()) return;
    // The answer depends on the Origin, so shared caches must keep one per origin.
    response.SetHeader("Vary", "Origin");
    const std::string origin = request.Header("Origin");
    if (Allows(origin)) response.SetHeader("Access-Control-Allow-Origin", origin);
}

bool CorsPolicy::AnswerPreflight(const HttpRequest& request, HttpResponse& response) const {
    if (!request.HasHeader("Origin")) {
        response.status = 204;
        response.SetHeader("Allow", "GET, PUT, POST, PATCH, DELETE, OPTIONS");
        return true;
    }
    if (!Allows(request.Header("Origin"))) return false;
    response.status = 204;
    response.SetHeader("Access-Control-Allow-Methods", "GET, PUT, POST, PATCH");
    response.SetHeader("Access-Control-Allow-Headers", "Content-Type, Authorization");
    // In seconds: a browser may reuse this preflight answer for ten minutes before it asks again.
    response.SetHeader("Access-Control-Max-Age", "600");
    return true;
}

}  // namespace levelshare
