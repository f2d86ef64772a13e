#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/IAudioOutput.h"
#include "engine/core/Engine.h"
#include "game/services/ListAudioConfig.h"
#include "game/services/MyAudioManager.h"

namespace audiotest {

/// Remembers every request the audio sources send, in order.
class RecordingAudioOutput final : public engine::IAudioOutput {
public:
    struct Call {
        std::string kind;  ///< "Play", "OneShot" or "Stop"
        int channel = 0;
        std::string clip;
        bool operator==(const Call&) const = default;
    };

    void Play(int channel, const engine::AudioClip& clip, bool, float) override {
        calls.push_back({"Play", channel, clip.name});
    }
    void PlayOneShot(int channel, const engine::AudioClip& clip, float) override {
        calls.push_back({"OneShot", channel, clip.name});
    }
    void Stop(int channel) override { calls.push_back({"Stop", channel, {}}); }

    /// Names of the one-shot clips played, in order.
    [[nodiscard]] std::vector<std::string> OneShots() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (c.kind == "OneShot") out.push_back(c.clip);
        }
        return out;
    }

    std::vector<Call> calls;
};

/// A short clip with a name to recognise it by.
inline std::shared_ptr<const engine::AudioClip> NamedClip(std::string name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(441, 0.1f);
    return clip;
}

/// A catalogue with a clip for each listed key, named "<name>".
inline game::ListAudioConfig Catalogue(const std::vector<std::pair<game::AudioKey, std::string>>& entries) {
    game::ListAudioConfig list;
    for (const auto& [key, name] : entries) list.listAudio.push_back({key, NamedClip(name)});
    return list;
}

/// A sound service on its own object with a looping music source and a sound source.
inline game::MyAudioManager& MakeAudioManager(engine::Engine& engine, const game::ListAudioConfig& catalogue) {
    engine::GameObject& obj = engine.CreateObject("Audio");
    auto& music = engine.CreateObject("Music", &obj.transform()).AddComponent<engine::AudioSource>();
    music.loop = true;
    auto& sound = engine.CreateObject("Sound", &obj.transform()).AddComponent<engine::AudioSource>();
    auto& audio = obj.AddComponent<game::MyAudioManager>();
    audio.cfgAudio = &catalogue;
    audio.sourceMusic = &music;
    audio.sourceSound = &sound;
    return audio;
}

}  // namespace audiotest
