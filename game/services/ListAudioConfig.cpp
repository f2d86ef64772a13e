/*
 * Looks up clips by a linear scan, so authoring order decides between duplicate keys.
 */
#include "game/services/ListAudioConfig.h"

namespace game {

std::shared_ptr<const engine::AudioClip> ListAudioConfig::GetClip(AudioKey key) const {
    for (const AudioConfig& entry : listAudio) {
        if (entry.key == key) return entry.clip;
    }
    return nullptr;
}

}  // namespace game
