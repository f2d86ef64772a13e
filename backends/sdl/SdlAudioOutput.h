#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioOutput.h"

namespace backends {

/// Sound through SDL2_mixer. Engine channels get mixer channels reserved for them (a new clip
/// replaces the old one); one-shots take any other free mixer channel and are dropped, never
/// cutting a sound, when all are busy. Without an audio device it stays silent.
class SdlAudioOutput final : public engine::IAudioOutput {
public:
    /// Mixer channels kept for engine channels; at most this many engine channels sound at once.
    static constexpr int kReservedChannels = 8;
    /// All mixer channels, reserved ones included.
    static constexpr int kMixerChannels = 32;

    /// When the device is opened.
    enum class Opening {
        Now,           ///< in the constructor
        InBackground,  ///< on a thread of its own (opening one can take a tenth of a second, more where
                       ///< there is none): the first sound waits for it, a Stop before it finished has
                       ///< nothing to stop
        OnUnlock,      ///< at Unlock(), the player's first touch: a browser lets a page sound only from then,
                       ///< so opening earlier only costs start-up time. Until then every sound is silent,
                       ///< and the loop each channel was last told to play starts at the unlock
    };

    /// Opens the default audio device (44.1 kHz, 16 bit, mono); reports once and stays silent when that fails.
    explicit SdlAudioOutput(Opening opening = Opening::Now);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(int channel, const engine::AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(int channel, const engine::AudioClip& clip, float volume) override;
    void Stop(int channel) override;
    /// Opens the device of an OnUnlock output (once; nothing otherwise) and starts the loops asked for before.
    void Unlock();

    /// Whether a device is open (only one SdlAudioOutput can hold it at a time); false while it is
    /// still being opened in the background.
    [[nodiscard]] bool Available() const { return !opening_ && available_; }
    /// Whether an engine channel's clip is still sounding.
    [[nodiscard]] bool IsPlaying(int channel) const;
    /// How many one-shots are sounding.
    [[nodiscard]] int OneShotsPlaying() const;
    /// How many clips are held converted to the device format.
    [[nodiscard]] std::size_t CachedClipCount() const { return chunks_.size(); }

private:
    struct Slot {
        bool used = false;
        int engineChannel = 0;
        uint64_t startedAt = 0;
    };
    struct CachedChunk {
        std::size_t sampleCount = 0;
        int sampleRate = 0;
        uint64_t fingerprint = 0;
        std::vector<Uint8> pcm;
        Mix_Chunk* chunk = nullptr;
        uint64_t lastUse = 0;
    };

    [[nodiscard]] bool OpenDevice();
    /// Whether the device is open, once a background opening finished (waiting for it if asked).
    [[nodiscard]] bool Ready(bool wait);
    [[nodiscard]] Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    [[nodiscard]] bool Convert(const engine::AudioClip& clip, std::vector<Uint8>& pcm);
    [[nodiscard]] int SlotFor(int engineChannel);
    [[nodiscard]] int FindSlot(int engineChannel) const;
    void EvictOverLimits();
    static void FreeChunk(CachedChunk& cached);

    struct WaitingLoop {
        int channel = 0;
        const engine::AudioClip* clip = nullptr;  // clips outlive their playing, as for the chunk cache
        float volume = 1.0f;
    };

    bool available_ = false;
    bool locked_ = false;  // an OnUnlock output before its Unlock
    std::vector<WaitingLoop> waitingLoops_;
    bool holdsMixer_ = false;  // this output claimed the one mixer
    bool opening_ = false;     // a background opening has not been finished yet
    bool openResult_ = false;  // written by the opener thread before openerDone_
    std::atomic<bool> openerDone_{false};
    std::thread opener_;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    uint64_t clock_ = 0;
    std::size_t cachedBytes_ = 0;
    std::array<Slot, kReservedChannels> slots_{};
    // Keyed by clip address; size, rate and a sample fingerprint catch a different clip reusing the address.
    std::unordered_map<const engine::AudioClip*, CachedChunk> chunks_;
    static constexpr std::size_t kConvertBlock = 4096;  // samples cleaned per step of a conversion
    std::array<float, kConvertBlock> sampleScratch_{};
};

}  // namespace backends
