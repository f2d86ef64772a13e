#pragma once

#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace game {

/// This device's secret, which signs its writes to a level-share server (the server keeps only a hash of it as the
/// owner of the levels the device shares; a player's name is no identity). 32 random bytes in unpadded base64url,
/// made on first use and kept in the settings store. Never logged.
class DeviceSecret {
public:
    /// Settings key of the secret.
    static constexpr std::string_view KEY_DEVICE_SECRET = "KEY_DEVICE_SECRET";

    /// The stored secret, or a new one stored now (when none is stored or the stored one is not a secret). A store
    /// that cannot save it still gets one for this run. settings null: a new one each time.
    [[nodiscard]] static std::string Get(engine::SettingsStore* settings);
    /// Whether text is a secret as Get makes them.
    [[nodiscard]] static bool IsSecret(std::string_view text);
};

}  // namespace game
