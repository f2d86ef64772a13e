/*
 * Records each audio request in arrival order instead of sounding it, copying the clip's name so
 * that a record does not depend on the clip's lifetime.
 */
#include "backends/headless/HeadlessAudioOutput.h"

namespace backends {

void HeadlessAudioOutput::Play(int channel, const engine::AudioClip& clip, bool loop, float volume) {
    calls_.push_back({Call::Kind::Play, channel, clip.name, loop, volume});
}

void HeadlessAudioOutput::PlayOneShot(int channel, const engine::AudioClip& clip, float volume) {
    calls_.push_back({Call::Kind::OneShot, channel, clip.name, false, volume});
}

void HeadlessAudioOutput::Stop(int channel) {
    calls_.push_back({Call::Kind::Stop, channel, {}, false, 0.0f});
}

}  // namespace backends
