#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace levelshare {

/// Header names compare without regard to case, as HTTP defines them.
[[nodiscard]] bool SameHeaderName(std::string_view a, std::string_view b);

/// text with its %XX escapes decoded (and '+' as a space when plusIsSpace, as in a query); a '%' without two hex
/// digits stays as it is.
[[nodiscard]] std::string PercentDecoded(std::string_view text, bool plusIsSpace);

/// One request as the server's handlers see it, whatever serves the connection.
struct HttpRequest {
    std::string method;
    /// As sent on the request line: the path and the query.
    std::string target;
    /// The target before its '?', percent-decoded.
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// The peer's address, without its port.
    std::string remoteAddress;

    [[nodiscard]] bool HasHeader(std::string_view name) const;
    /// The first value of a header, or "" when there is none.
    [[nodiscard]] std::string Header(std::string_view name) const;
};

/// The answer a handler fills in. A body is either owned (body) or shared with whoever keeps it (SetShared: a file
/// of the site, a cached answer), so large answers go out without a copy.
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// Sets a header, replacing any of the same name.
    void SetHeader(std::string_view name, std::string value);
    void RemoveHeader(std::string_view name);
    [[nodiscard]] bool HasHeader(std::string_view name) const;
    [[nodiscard]] std::string Header(std::string_view name) const;
    void SetContent(std::string content, std::string_view contentType);
    /// Sends bytes kept alive by owner; they must not change while owner lives.
    void SetShared(std::shared_ptr<const void> owner, std::string_view bytes, std::string_view contentType);
    /// The bytes to send, owned or shared.
    [[nodiscard]] std::string_view Body() const { return owner_ ? shared_ : std::string_view(body); }
    [[nodiscard]] const std::shared_ptr<const void>& SharedOwner() const { return owner_; }

private:
    std::shared_ptr<const void> owner_;
    std::string_view shared_;
};

}  // namespace levelshare
