#include "game/online/DeviceSecret.h"

#include <random>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "game/data/ByteCoding.h"

namespace game {

namespace {

constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kSecretChars = 43;  // 32 bytes in unpadded base64

std::string NewSecret() {
    // The system's entropy (the page's crypto in the browser), never the game's seeded generator.
    std::random_device entropy;
    std::vector<uint8_t> bytes;
    while (bytes.size() < kSecretBytes) {
        const uint32_t word = entropy();
        for (int shift = 0; shift < 32 && bytes.size() < kSecretBytes; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    std::string text = bytecode::ToBase64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

}  // namespace

bool DeviceSecret::IsSecret(std::string_view text) {
    if (text.size() != kSecretChars) return false;
    for (const char c : text) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    // The last character carries 4 bits of the 32nd byte and 2 unused ones, which must be 0.
    const std::string_view lastChars = "AEIMQUYcgkosw048";
    return lastChars.find(text.back()) != std::string_view::npos;
}

std::string DeviceSecret::Get(engine::SettingsStore* settings) {
    if (settings != nullptr) {
        std::string stored = settings->GetString(KEY_DEVICE_SECRET, "");
        if (IsSecret(stored)) return stored;
    }
    std::string secret = NewSecret();
    if (settings != nullptr) settings->SetString(KEY_DEVICE_SECRET, secret);
    return secret;
}

}  // namespace game
