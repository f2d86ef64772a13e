#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/DbPath.h"

namespace engine::db {

/// The base address of a database served over HTTP: http or https, a host, a port and an optional path of
/// keys under which the tree lives ("http://127.0.0.1:8080", "https://example.org/levels").
struct DbUrl {
    std::string scheme;  ///< "http" or "https"
    std::string host;    ///< name, IPv4 or [IPv6]
    int port = 0;        ///< the given port, or 80 / 443
    DbPath base;         ///< where the tree's root is below the server's root

    /// Reads an address; nothing (with the reason in error) for anything else, e.g. user names, queries or
    /// fragments, which would change where requests go.
    [[nodiscard]] static std::optional<DbUrl> Parse(std::string_view text, std::string& error);

    /// "scheme://host:port".
    [[nodiscard]] std::string Origin() const;
    /// The request target of the node at path: "/base/a/b.json" ("/.json" for the root).
    [[nodiscard]] std::string Target(const DbPath& path) const;
};

}  // namespace engine::db
