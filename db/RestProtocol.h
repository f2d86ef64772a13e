#pragma once

// The REST protocol of hosted realtime JSON tree databases, apart from how its requests travel: what a client
// sends and how it reads the answers. RestDatabase (sockets, native) and FetchDatabase (the browser's fetch)
// both speak it through this unit, so they make the same requests and take or refuse the same answers.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/DataSnapshot.h"
#include "db/DbReference.h"
#include "db/DbUrl.h"
#include "db/JsonTreeStore.h"

namespace engine::db {

/// One request: method, target below the server's origin, JSON body (empty for GET).
struct RestRequest {
    std::string method;
    std::string target;
    std::string body;
    std::string where;  ///< "METHOD origin/target", how error texts name the request
};

/// What a server answered.
struct RestAnswer {
    int status = 0;
    std::string body;
};

/// An answer that does not do what the request asked; its text names the request and says why.
class RestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The requests of the protocol and the reading of their answers. Each Read* throws RestError for an answer other
/// than 2xx (with the server's "error" text) and for a 2xx answer whose body is not the JSON the request expects
/// (a captive portal's page, say): only what the server really did counts as done.
struct RestProtocol {
    /// Longest excerpt of a server's text put into an error text.
    static constexpr std::size_t kExcerptChars = 200;

    /// PUT /path.json with the value.
    [[nodiscard]] static RestRequest Set(const DbUrl& url, const DbPath& path, const DbJson& value);
    /// POST /path.json with the value: a new child whose key the answer names.
    [[nodiscard]] static RestRequest Push(const DbUrl& url, const DbPath& path, const DbJson& value);
    /// PATCH /base.json with the values (paths relative to base); nothing when there is nothing to change.
    [[nodiscard]] static std::optional<RestRequest> Update(const DbUrl& url, const DbPath& base,
                                                           const std::vector<PathValue>& values);
    /// GET /path.json, with ?orderBy="child"&limitToFirst=n for a query.
    [[nodiscard]] static RestRequest Get(const DbUrl& url, const DbPath& path, const std::optional<DbQuerySpec>& query);

    /// The Authorization header's value for request signed with a device's secret (unpadded base64url): writes
    /// only, so a read never carries it; nothing for a read or without a secret.
    [[nodiscard]] static std::optional<std::string> Authorization(const RestRequest& request,
                                                                  const std::string& deviceSecret);

    /// The answer of a PUT or PATCH: 2xx with the JSON of what was written. A PUT's answer is a value of the kind
    /// sent, an object naming only members sent (a server may drop some) and, unless nothing was sent, at least
    /// one; a PATCH's is an object naming only paths sent.
    static void ReadWritten(const RestRequest& request, const RestAnswer& answer);
    /// The answer of a POST: 2xx with {"name": key}, key a valid key.
    [[nodiscard]] static std::string ReadPushKey(const RestRequest& request, const RestAnswer& answer);
    /// The answer of a GET of path: 2xx with the node's JSON; a query's children ordered and cut as it asked.
    [[nodiscard]] static DataSnapshot ReadSnapshot(const RestRequest& request, const RestAnswer& answer,
                                                   const DbPath& path, const std::optional<DbQuerySpec>& query);

    /// The error text of an answer cut off for being longer than maxBytes.
    [[nodiscard]] static std::string TooLargeText(const RestRequest& request, std::size_t maxBytes);
    /// A short printable excerpt of text a server sent, safe to put in a log line.
    [[nodiscard]] static std::string Excerpt(std::string_view text);
    /// Orders the children of a query's answer as the query asked (servers may send them in any order) and keeps
    /// the first limitToFirst; anything but an object or null is no answer to a query (null).
    [[nodiscard]] static DbJson OrderChildren(DbJson value, const DbQuerySpec& query);
};

}  // namespace engine::db
