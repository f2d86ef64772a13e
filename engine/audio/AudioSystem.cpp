/*
 * Hands out channel ids by counting up or reusing released ones: with 1, 2 and 3 taken and 1 and 3
 * released, the list is {3, 1} and 1 goes out next.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <functional>

namespace engine {

int AudioSystem::AcquireChannel() {
    if (freeChannels_.empty()) return nextChannel_++;
    const int channel = freeChannels_.back();
    freeChannels_.pop_back();
    return channel;
}

void AudioSystem::ReleaseChannel(int channel) {
    if (channel < 1 || channel >= nextChannel_) return;
    const auto it = std::lower_bound(freeChannels_.begin(), freeChannels_.end(), channel, std::greater<>());
    if (it != freeChannels_.end() && *it == channel) return;  // released twice
    freeChannels_.insert(it, channel);
}

}  // namespace engine
