#include "backends/sdl/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "backends/sdl/AlsaErrorSilencer.h"
#include "engine/log/Log.h"

namespace backends {
namespace {

constexpr std::size_t kMaxCachedBytes = 256u * 1024u * 1024u;
constexpr int kMaxSampleRate = 384000;
bool mixerHeld = false;  // SDL_mixer is one global device; a second output would fight over its channels

int ToMixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // also NaN
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * static_cast<float>(MIX_MAX_VOLUME)));
}

uint64_t Fingerprint(const engine::AudioClip& clip) {
    // A recipe clip never changes: its serial tells it apart from any clip that reuses its address.
    if (clip.HasRecipe()) return clip.RecipeSerial();
    uint64_t hash = 1469598103934665603ull ^ clip.samples.size() ^ (static_cast<uint64_t>(clip.sampleRate) << 40);
    const std::size_t count = clip.samples.size();
    constexpr std::size_t kProbes = 16;
    for (std::size_t i = 0; i < kProbes && count > 0; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &clip.samples[i * (count - 1) / (kProbes - 1)], sizeof(bits));
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(Opening opening) {
    if (mixerHeld) {
        engine::log::Warn("audio", "audio already in use by another output; this one is silent");
        return;
    }
    mixerHeld = true;
    holdsMixer_ = true;
    if (opening == Opening::Now) {
        available_ = OpenDevice();
        return;
    }
    if (opening == Opening::OnUnlock) {
        locked_ = true;
        return;
    }
    opening_ = true;
    opener_ = std::thread([this] {
        openResult_ = OpenDevice();
        SDL_TLSCleanup();  // SDL keeps per-thread data (its error text) that a std::thread must free itself
        openerDone_.store(true, std::memory_order_release);
    });
}

bool SdlAudioOutput::OpenDevice() {
    AlsaErrorSilencer::Install();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log::Warn("audio", "no audio (", SDL_GetError(), "); running silent");
        return false;
    }
    // Every sound of the game is mono, so the mixer is too: its copy of a clip is half a stereo one.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        engine::log::Warn("audio", "no audio device (", Mix_GetError(), "); running silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0 || channels_ < 1) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixerChannels);
    Mix_ReserveChannels(kReservedChannels);
    return true;
}

void SdlAudioOutput::Unlock() {
    if (!locked_) return;
    locked_ = false;
    available_ = OpenDevice();
    std::vector<WaitingLoop> loops;
    loops.swap(waitingLoops_);
    for (const WaitingLoop& loop : loops) Play(loop.channel, *loop.clip, true, loop.volume);
}

bool SdlAudioOutput::Ready(bool wait) {
    if (!opening_) return available_;
    if (!wait && !openerDone_.load(std::memory_order_acquire)) return false;
    opener_.join();
    opening_ = false;
    available_ = openResult_;
    return available_;
}

SdlAudioOutput::~SdlAudioOutput() {
    (void)Ready(true);
    if (available_) {
        Mix_HaltChannel(-1);
        for (auto& [clip, cached] : chunks_) FreeChunk(cached);
        chunks_.clear();
        Mix_ReserveChannels(0);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (holdsMixer_) mixerHeld = false;
}

void SdlAudioOutput::FreeChunk(CachedChunk& cached) {
    // Mix_FreeChunk halts any channel still playing it, so the PCM can go right after.
    if (cached.chunk != nullptr) Mix_FreeChunk(cached.chunk);
    cached.chunk = nullptr;
    cached.pcm.clear();
    cached.pcm.shrink_to_fit();
}

bool SdlAudioOutput::Convert(const engine::AudioClip& clip, std::vector<Uint8>& pcm) {
    if (clip.sampleRate <= 0 || clip.sampleRate > kMaxSampleRate) return false;
    const std::vector<float>& samples = clip.Samples();
    if (samples.empty() || samples.size() > static_cast<std::size_t>(INT32_MAX / 4)) return false;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), frequency_);
    if (stream == nullptr) return false;
    // SDL's float-to-int conversion has no answer for NaN, so samples are cleaned first, a block
    // at a time: no second full-length copy of the clip is made on the way.
    bool ok = true;
    for (std::size_t from = 0; from < samples.size() && ok; from += kConvertBlock) {
        const std::size_t count = std::min(kConvertBlock, samples.size() - from);
        for (std::size_t i = 0; i < count; ++i) {
            const float v = samples[from + i];
            sampleScratch_[i] = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : (v == v ? v : 0.0f));
        }
        ok = SDL_AudioStreamPut(stream, sampleScratch_.data(), static_cast<int>(count * sizeof(float))) == 0;
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    const int available = ok ? SDL_AudioStreamAvailable(stream) : 0;
    ok = ok && available > 0;
    if (ok) {
        pcm.resize(static_cast<std::size_t>(available));
        ok = SDL_AudioStreamGet(stream, pcm.data(), available) == available;
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const engine::AudioClip& clip) {
    ++clock_;
    const uint64_t fingerprint = Fingerprint(clip);
    auto found = chunks_.find(&clip);
    if (found != chunks_.end()) {
        CachedChunk& cached = found->second;
        if ((clip.HasRecipe() || cached.sampleCount == clip.samples.size()) && cached.sampleRate == clip.sampleRate &&
            cached.fingerprint == fingerprint) {
            cached.lastUse = clock_;
            return cached.chunk;
        }
        cachedBytes_ -= cached.pcm.size();
        FreeChunk(cached);
        chunks_.erase(found);
    }
    CachedChunk cached;
    const bool converted = Convert(clip, cached.pcm);
    clip.ReleaseSamples();  // from here on the sound is held once, as the mixer plays it
    if (!converted) return nullptr;
    cached.sampleCount = clip.samples.size();
    cached.sampleRate = clip.sampleRate;
    cached.fingerprint = fingerprint;
    cached.lastUse = clock_;
    CachedChunk& stored = chunks_.emplace(&clip, std::move(cached)).first->second;
    // The chunk points into the stored PCM buffer, which stays put from here on.
    stored.chunk = Mix_QuickLoad_RAW(stored.pcm.data(), static_cast<Uint32>(stored.pcm.size()));
    if (stored.chunk == nullptr) {
        chunks_.erase(&clip);
        return nullptr;
    }
    cachedBytes_ += stored.pcm.size();
    Mix_Chunk* chunk = stored.chunk;
    EvictOverLimits();
    return chunk;
}

void SdlAudioOutput::EvictOverLimits() {
    while (cachedBytes_ > kMaxCachedBytes && chunks_.size() > 1) {
        auto oldest = chunks_.begin();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        cachedBytes_ -= oldest->second.pcm.size();
        FreeChunk(oldest->second);
        chunks_.erase(oldest);
    }
}

int SdlAudioOutput::FindSlot(int engineChannel) const {
    for (int i = 0; i < kReservedChannels; ++i) {
        if (slots_[static_cast<std::size_t>(i)].used &&
            slots_[static_cast<std::size_t>(i)].engineChannel == engineChannel) {
            return i;
        }
    }
    return -1;
}

int SdlAudioOutput::SlotFor(int engineChannel) {
    int slot = FindSlot(engineChannel);
    if (slot < 0) {
        // A silent slot is taken first; with all busy the longest-running clip gives way.
        for (int i = 0; i < kReservedChannels && slot < 0; ++i) {
            if (!slots_[static_cast<std::size_t>(i)].used || Mix_Playing(i) == 0) slot = i;
        }
        if (slot < 0) {
            slot = 0;
            for (int i = 1; i < kReservedChannels; ++i) {
                if (slots_[static_cast<std::size_t>(i)].startedAt < slots_[static_cast<std::size_t>(slot)].startedAt)
                    slot = i;
            }
        }
    }
    Slot& chosen = slots_[static_cast<std::size_t>(slot)];
    chosen.used = true;
    chosen.engineChannel = engineChannel;
    chosen.startedAt = clock_;
    return slot;
}

void SdlAudioOutput::Play(int channel, const engine::AudioClip& clip, bool loop, float volume) {
    if (locked_) {
        // The channel's clip is replaced either way; only a loop is still sounding by the unlock.
        std::erase_if(waitingLoops_, [channel](const WaitingLoop& w) { return w.channel == channel; });
        if (loop) waitingLoops_.push_back({channel, &clip, volume});
        return;
    }
    if (!Ready(true)) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        Stop(channel);  // the channel was told to replace its clip; an unplayable one still ends the old
        return;
    }
    const int mixerChannel = SlotFor(channel);
    Mix_HaltChannel(mixerChannel);
    Mix_Volume(mixerChannel, ToMixVolume(volume));
    Mix_PlayChannel(mixerChannel, chunk, loop ? -1 : 0);
}

void SdlAudioOutput::PlayOneShot(int /*channel*/, const engine::AudioClip& clip, float volume) {
    if (ToMixVolume(volume) == 0 || !Ready(true)) return;
    // The free channel is picked here, not by the mixer, so its volume is set before it starts.
    int freeChannel = -1;
    for (int i = kReservedChannels; i < kMixerChannels && freeChannel < 0; ++i) {
        if (Mix_Playing(i) == 0) freeChannel = i;
    }
    if (freeChannel < 0) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    Mix_Volume(freeChannel, ToMixVolume(volume));
    Mix_PlayChannel(freeChannel, chunk, 0);
}

void SdlAudioOutput::Stop(int channel) {
    std::erase_if(waitingLoops_, [channel](const WaitingLoop& w) { return w.channel == channel; });
    if (!Ready(false)) return;  // not open yet: nothing plays
    const int slot = FindSlot(channel);
    if (slot >= 0) Mix_HaltChannel(slot);
}

bool SdlAudioOutput::IsPlaying(int channel) const {
    if (opening_ || !available_) return false;
    const int slot = FindSlot(channel);
    return slot >= 0 && Mix_Playing(slot) != 0;
}

int SdlAudioOutput::OneShotsPlaying() const {
    if (opening_ || !available_) return 0;
    int count = 0;
    for (int i = kReservedChannels; i < kMixerChannels; ++i) count += Mix_Playing(i) != 0 ? 1 : 0;
    return count;
}

}  // namespace backends
