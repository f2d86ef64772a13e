#pragma once

#include <memory>
#include <vector>

#include "game/services/AudioConfig.h"

namespace game {

/// The audio catalogue: keyed clips in authoring order.
struct ListAudioConfig {
    std::vector<AudioConfig> listAudio;

    /// The clip of the first entry with this key, or null when no entry has it (callers then
    /// play nothing, so a missing clip is silence rather than a fault).
    [[nodiscard]] std::shared_ptr<const engine::AudioClip> GetClip(AudioKey key) const;
};

}  // namespace game
