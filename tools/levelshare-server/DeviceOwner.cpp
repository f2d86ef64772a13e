/*
 * Turns the bearer token of an Authorization header into a stable owner id, the lower-case hex
 * SHA-256 of the 32 bytes the token encodes. The header passes a scheme check, a length cap,
 * strict decoding and an exact size check in turn, and failing any of them gives nullopt; only a
 * failing digest throws.
 */
#include "tools/levelshare-server/DeviceOwner.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace levelshare {

namespace {

constexpr std::size_t kSecretBytes = 32;

int Base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Unpadded base64url only: one spelling per secret, so one device is one owner.
std::optional<std::string> DecodeBase64Url(std::string_view text) {
    // Four characters carry three bytes. One left over would carry 6 bits, less than a byte, so no
    // encoder produces that length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const int value = Base64UrlValue(c);
        if (value < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    // A 32-byte secret takes 43 characters, or 258 bits, which leaves count at 2: the low two bits
    // of the last character must be zero.
    if ((bits & ((1u << count) - 1)) != 0) return std::nullopt;  // stray low bits: not the canonical spelling
    return bytes;
}

}  // namespace

std::optional<std::string> DeviceOwner::FromAuthorization(std::string_view header) {
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() < kScheme.size() || header.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    std::string_view token = header.substr(kScheme.size());
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
    // A valid token has 43 characters, so the cap refuses none and bounds the decoding work.
    if (token.size() > 64) return std::nullopt;
    const auto secret = DecodeBase64Url(token);
    if (!secret || secret->size() != kSecretBytes) return std::nullopt;
    return Sha256Hex(*secret);
}

std::string DeviceOwner::Sha256Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace levelshare
