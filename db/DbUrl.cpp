/*
 * Splits a database address into scheme, host, port and base path, and builds the origin and a
 * node's request target from them. Parse() stops at the first part it refuses and leaves the
 * reason in error. The path goes through DbPath::Parse(), so it obeys the same key and depth rules
 * as node paths.
 */
#include "db/DbUrl.h"

#include <algorithm>
#include <charconv>

namespace engine::db {

namespace {

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsIpv6Char(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

}  // namespace

std::optional<DbUrl> DbUrl::Parse(std::string_view text, std::string& error) {
    DbUrl url;
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        error = "a database address starts with http:// or https://";
        return std::nullopt;
    }
    url.scheme = std::string(text.substr(0, schemeEnd));
    if (url.scheme != "http" && url.scheme != "https") {
        error = "a database address starts with http:// or https://";
        return std::nullopt;
    }
    std::string_view rest = text.substr(schemeEnd + 3);
    if (rest.find_first_of("?#@\\ ") != std::string_view::npos) {
        error = "a database address has no user name, query or fragment";
        return std::nullopt;
    }
    // Without a slash, the whole rest is the authority and the base path is the root.
    const std::size_t pathStart = std::min(rest.find('/'), rest.size());
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1 ||
            !std::all_of(authority.begin() + 1, authority.begin() + static_cast<std::ptrdiff_t>(close), IsIpv6Char)) {
            error = "the database address has a malformed IPv6 host";
            return std::nullopt;
        }
        url.host = std::string(authority.substr(0, close + 1));
        // Dropping the bracketed host leaves "" or ":port", so the colons of the IPv6 address are
        // not mistaken for a port separator below.
        authority.remove_prefix(close + 1);
        if (!authority.empty() && authority.front() != ':') {
            error = "the database address has a malformed host";
            return std::nullopt;
        }
        if (!authority.empty()) portText = authority.substr(1);
    } else {
        const std::size_t colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
        if (url.host.empty() || !std::all_of(url.host.begin(), url.host.end(), IsHostChar)) {
            error = "the database address has no valid host name";
            return std::nullopt;
        }
    }
    url.port = url.scheme == "https" ? 443 : 80;
    // The second test catches a colon with nothing after it: "host:" is refused instead of taking
    // the default port.
    if (!portText.empty() || authority.find(':') != std::string_view::npos) {
        int port = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The number must use up the whole text: "80:90" stops at the second colon and is refused,
        // as is a number too large for int.
        if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() || port < 1 ||
            port > 65535) {
            error = "the database address has a port outside 1 to 65535";
            return std::nullopt;
        }
        url.port = port;
    }
    std::string pathError;
    auto base = DbPath::Parse(rest.substr(pathStart), &pathError);
    if (!base) {
        error = "the database address has an invalid path: " + pathError;
        return std::nullopt;
    }
    url.base = std::move(*base);
    return url;
}

std::string DbUrl::Origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::string DbUrl::Target(const DbPath& path) const {
    auto full = base.Join(path);
    // A join deeper than 32 keys falls back to plain text. Neither side can be the root then, as
    // each holds at most 32 keys, so the slash does not create an empty key.
    const std::string joined = full ? full->ToString() : base.ToString() + "/" + path.ToString();
    // Base "app" and path "a/b" give "/app/a/b.json"; the root without a base gives "/.json".
    return "/" + joined + ".json";
}

}  // namespace engine::db
