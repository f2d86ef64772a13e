/*
 * Turns an Authorization header into the owner id that stands for a device. FromAuthorization cuts
 * out the token, decodes it to the raw secret and returns the hash of those bytes, so the secret
 * itself is not part of the result. Malformed input gives nothing, while a failing hash throws.
 */
#include "server/DeviceOwner.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "game/data/ByteCoding.h"

namespace levelshare {

namespace {

constexpr std::size_t kSecretBytes = 32;

// Unpadded base64url only, in its one canonical spelling, so one device is one owner.
std::optional<std::string> DecodeBase64Url(std::string_view text) {
    if (text.find_first_of("+/= \t\r\n") != std::string_view::npos) return std::nullopt;
    std::string standard(text);
    // Maps the URL-safe alphabet to the standard one; '+' and '/' were refused above, so the two
    // spellings can't mix.
    for (char& c : standard) c = c == '-' ? '+' : c == '_' ? '/' : c;
    // A 43-character token gets one '=', and a length already divisible by 4 gets none.
    standard.append((4 - standard.size() % 4) % 4, '=');
    const auto bytes = game::bytecode::FromBase64(standard);
    // Encoding again must give the same text: 43 characters carry 258 bits for 256 of secret, so
    // spellings differing only in the two spare bits would otherwise name one device.
    if (!bytes || game::bytecode::ToBase64(*bytes) != standard) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::optional<std::string> DeviceOwner::FromAuthorization(std::string_view header) {
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() < kScheme.size() || header.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    std::string_view token = header.substr(kScheme.size());
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
    // Bounds the work before decoding; 32 bytes need just 43 characters.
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
        // High half first: 0xAF becomes "af".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace levelshare
