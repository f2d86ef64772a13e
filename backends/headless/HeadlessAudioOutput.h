#pragma once

#include <string>
#include <vector>

#include "engine/audio/IAudioOutput.h"

namespace backends {

/// Silent audio that remembers every request, so tests can check which sounds a scene played.
class HeadlessAudioOutput final : public engine::IAudioOutput {
public:
    /// One recorded request.
    struct Call {
        enum class Kind { Play, OneShot, Stop };
        Kind kind = Kind::Play;
        int channel = 0;
        std::string clip;  ///< the clip's name; empty for Stop
        bool loop = false;
        float volume = 0.0f;  ///< as requested; 0 for Stop
    };

    void Play(int channel, const engine::AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(int channel, const engine::AudioClip& clip, float volume) override;
    void Stop(int channel) override;

    /// Every request since construction or the last Clear(), oldest first.
    [[nodiscard]] const std::vector<Call>& Calls() const { return calls_; }
    /// Forgets the recorded requests.
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

}  // namespace backends
