#pragma once

#include <memory>

#include "engine/audio/IAudioOutput.h"
#include "game/services/AudioKey.h"

namespace game {

/// One entry of the audio catalogue: a sound's key and its clip.
struct AudioConfig {
    AudioKey key = AudioKey::NONE;
    std::shared_ptr<const engine::AudioClip> clip;
};

}  // namespace game
