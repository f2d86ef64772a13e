#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// Real time is summed from float frame steps, so allow a hair of drift at a clip's end.
constexpr double kEndTolerance = 1e-6;

}  // namespace

AudioSource::~AudioSource() {
    ReleaseChannel();
}

void AudioSource::Awake() {
    EnsureChannel();
}

void AudioSource::OnDisable() {
    if (playing_) Stop();
}

void AudioSource::OnDestroy() {
    ReleaseChannel();
}

void AudioSource::EnsureChannel() {
    if (channel_ != 0) return;
    system_ = &engine().audio();
    channel_ = system_->AcquireChannel();
}

void AudioSource::ReleaseChannel() {
    if (system_ == nullptr) return;
    system_->ReleaseChannel(channel_);
    system_ = nullptr;
    channel_ = 0;
}

float AudioSource::EffectiveVolume(float scale) const {
    if (mute) return 0.0f;
    const float v = volume * scale;
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN reads as silence
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    if (!clip || clip->IsEmpty() || clip->sampleRate <= 0) {
        Stop();
        return;
    }
    EnsureChannel();
    if (IAudioOutput* out = engine().audio().Output()) out->Play(channel_, *clip, loop, EffectiveVolume(1.0f));
    playing_ = true;
    playingLoop_ = loop;
    playingClip_ = clip;  // its length is read only when asked, so a recipe clip is not made for it
    startedAt_ = engine().RealTime();
}

void AudioSource::Stop() {
    playing_ = false;
    if (channel_ == 0) return;  // never awoken, so it never played
    if (IAudioOutput* out = engine().audio().Output()) out->Stop(channel_);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled() || oneShot.IsEmpty() || oneShot.sampleRate <= 0) return;
    const float v = EffectiveVolume(volumeScale);
    if (v <= 0.0f) return;  // an inaudible one-shot would only take a mixer slot
    EnsureChannel();
    if (IAudioOutput* out = engine().audio().Output()) out->PlayOneShot(channel_, oneShot, v);
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    if (playingLoop_) return true;
    const double length =
        playingClip_ ? static_cast<double>(playingClip_->SampleCount()) / playingClip_->sampleRate : 0.0;
    return engine().RealTime() < startedAt_ + length - kEndTolerance;
}

}  // namespace engine
