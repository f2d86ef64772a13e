#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace levelshare {

/// Who sent a write. A device signs its writes with "Authorization: Bearer <secret>", its secret 32 random bytes
/// in unpadded base64url; the server keeps only the SHA-256 of those bytes (in hex), so a leaked store gives
/// nobody a way to write as its players.
class DeviceOwner {
public:
    /// The owner named by an Authorization header's value, or nothing when it is not a Bearer secret of 32 bytes.
    [[nodiscard]] static std::optional<std::string> FromAuthorization(std::string_view header);
    /// The SHA-256 of bytes as 64 lower-case hex digits.
    [[nodiscard]] static std::string Sha256Hex(std::string_view bytes);
};

}  // namespace levelshare
