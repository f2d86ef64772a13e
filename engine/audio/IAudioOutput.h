#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

/// What a backend does with sound. Each audio source has a channel id; a channel plays one
/// clip at a time (music), while one-shots overlap freely.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    /// Starts a clip from its beginning on a channel, replacing what the channel played.
    virtual void Play(int channel, const AudioClip& clip, bool loop, float volume) = 0;
    /// Plays a clip once, overlapping everything else.
    virtual void PlayOneShot(int channel, const AudioClip& clip, float volume) = 0;
    /// Stops a channel's clip (not its one-shots).
    virtual void Stop(int channel) = 0;
};

}  // namespace engine
