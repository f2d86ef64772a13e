/*
 * Checks that the device's secret is made on first use, stays the same while the settings hold it,
 * and is replaced when the stored text is not a valid secret.
 */
#include <gtest/gtest.h>

#include "engine/data/MemorySettingsStore.h"
#include "game/online/DeviceSecret.h"

namespace {

using game::DeviceSecret;

TEST(DeviceSecret, IsMadeOnceKeptAndMadeAgainWhenTheStoredOneIsDamaged) {
    engine::MemorySettingsStore settings;
    const std::string secret = DeviceSecret::Get(&settings);
    EXPECT_TRUE(DeviceSecret::IsSecret(secret)) << secret;
    EXPECT_EQ(secret.size(), 43u);  // 256 bits, unpadded base64url
    EXPECT_EQ(DeviceSecret::Get(&settings), secret);
    EXPECT_EQ(settings.GetString(DeviceSecret::KEY_DEVICE_SECRET), secret);
    EXPECT_NE(DeviceSecret::Get(nullptr), DeviceSecret::Get(nullptr));  // drawn from the system's entropy

    // 43 characters carry 258 bits for a 256-bit secret, so the last one has two spare bits that
    // must be zero: 'B' has the value 1 and sets one. '+' belongs to plain base64, not base64url.
    for (const std::string& damaged :
         {std::string(), std::string("short"), secret + "A", secret.substr(0, 42) + "+", secret.substr(0, 42) + "B"}) {
        SCOPED_TRACE(damaged);
        settings.SetString(DeviceSecret::KEY_DEVICE_SECRET, damaged);
        const std::string made = DeviceSecret::Get(&settings);
        EXPECT_TRUE(DeviceSecret::IsSecret(made));
        EXPECT_NE(made, damaged);
        EXPECT_EQ(settings.GetString(DeviceSecret::KEY_DEVICE_SECRET), made);
    }
}

}  // namespace
