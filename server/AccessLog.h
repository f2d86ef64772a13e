#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace levelshare {

/// One answered request, as the access log shows it.
struct AccessEntry {
    std::chrono::system_clock::time_point time;  ///< when the request came (its headers were read)
    std::string_view method;
    std::string_view target;  ///< the request target as sent: path and query
    int status = 0;
    std::size_t bytesSent = 0;  ///< the body's bytes
    int64_t micros = -1;        ///< from the request's headers to its answer; -1 when unknown
};

/// The access log's lines: "2027-01-04T23:06:01.123Z GET /custom-levels.json?limitToFirst=25 200 1234B 567us".
/// Only the method, the target, the status and sizes are shown, never a header or a body.
class AccessLog {
public:
    /// The line for one request (without a newline).
    [[nodiscard]] static std::string Line(const AccessEntry& entry);
    /// The target as logged: the values of query parameters other than the API's own (orderBy, limitToFirst) are
    /// "***", since a client may put a token there (auth=...); bytes that are not printable ASCII are %XX; at most
    /// kMaxTargetChars characters, then "...".
    [[nodiscard]] static std::string ShownTarget(std::string_view target);
    /// An instant as ISO 8601 in UTC with milliseconds: "2027-01-04T23:06:01.123Z".
    [[nodiscard]] static std::string UtcTime(std::chrono::system_clock::time_point time);

    static constexpr std::size_t kMaxTargetChars = 512;
};

}  // namespace levelshare
