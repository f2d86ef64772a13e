#pragma once

#include <vector>

namespace engine {

class Engine;
class IAudioOutput;

/// Connects audio sources to the backend's output (silent when there is none) and hands each
/// source a channel id of its own.
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine) : engine_(&engine) {}
    /// Attaches the backend output (not owned; it must outlive the engine or be detached first);
    /// null makes the game silent.
    void SetOutput(IAudioOutput* output) { output_ = output; }
    /// The attached output, or null.
    [[nodiscard]] IAudioOutput* Output() const { return output_; }
    /// A channel id no live source holds (the smallest released one first, so ids stay small).
    [[nodiscard]] int AcquireChannel();
    /// Gives a channel id back; ids never acquired or already released are ignored.
    void ReleaseChannel(int channel);
    /// Number of channel ids held now.
    [[nodiscard]] int ChannelsInUse() const { return nextChannel_ - 1 - static_cast<int>(freeChannels_.size()); }

private:
    [[maybe_unused]] Engine* engine_;
    IAudioOutput* output_ = nullptr;
    int nextChannel_ = 1;            // ids start at 1 so 0 can mean "none"
    std::vector<int> freeChannels_;  // kept sorted, largest first, so the smallest is at the back
};

}  // namespace engine
