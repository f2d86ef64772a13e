#include "game/content/base/Audio.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ToneSynth.h"

namespace game {

namespace {

using engine::AudioClip;
using engine::ToneSynth;
using engine::Waveform;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz); a negative number is a rest.
float Pitch(int midi) {
    return midi < 0 ? 0.0f : 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// A bright, short rising "boing".
AudioClip MakeJump() {
    const AudioClip body = ToneSynth::Sweep({}, 320.0f, 760.0f, 0.16f, Waveform::Sine, 0.34f, 0.004f, 0.08f);
    const AudioClip shine = ToneSynth::Sweep({}, 640.0f, 1520.0f, 0.12f, Waveform::Triangle, 0.08f, 0.004f, 0.06f);
    return ToneSynth::Mix("player_jump", body, shine);
}

// A descending, buzzy thud.
AudioClip MakeDie() {
    const AudioClip buzz = ToneSynth::Sweep({}, 420.0f, 70.0f, 0.45f, Waveform::Square, 0.12f, 0.005f, 0.2f);
    const AudioClip thump = ToneSynth::Sweep({}, 180.0f, 50.0f, 0.35f, Waveform::Sine, 0.32f, 0.003f, 0.18f);
    const AudioClip crunch = ToneSynth::Tone({}, 900.0f, 0.12f, Waveform::Noise, 0.1f, 0.002f, 0.08f);
    return ToneSynth::Mix("player_die", buzz, thump, crunch);
}

// A cheerful rising C major arpeggio ending on a soft chord.
AudioClip MakePass() {
    const AudioClip run =
        ToneSynth::Arpeggio({}, {Pitch(72), Pitch(76), Pitch(79), Pitch(84)}, 0.09f, Waveform::Triangle, 0.28f);
    const AudioClip c = ToneSynth::Tone({}, Pitch(84), 0.6f, Waveform::Triangle, 0.16f, 0.01f, 0.45f);
    const AudioClip e = ToneSynth::Tone({}, Pitch(76), 0.6f, Waveform::Sine, 0.1f, 0.01f, 0.45f);
    const AudioClip g = ToneSynth::Tone({}, Pitch(79), 0.6f, Waveform::Sine, 0.1f, 0.01f, 0.45f);
    const AudioClip chord = ToneSynth::Mix({}, c, e, g);
    return ToneSynth::Concat("player_pass", run, chord);
}

// A bell-like chime: the note with a quieter octave above it, fading out gently.
AudioClip MakeChime(std::string name, float frequency) {
    const AudioClip base = ToneSynth::Tone({}, frequency, 0.32f, Waveform::Sine, 0.26f, 0.003f, 0.28f);
    const AudioClip octave = ToneSynth::Tone({}, frequency * 2.0f, 0.2f, Waveform::Sine, 0.08f, 0.003f, 0.18f);
    return ToneSynth::Mix(std::move(name), base, octave);
}

// A soft airy whoosh with a rising sparkle.
AudioClip MakeStarFly() {
    const AudioClip air = ToneSynth::Sweep({}, 1500.0f, 7000.0f, 0.35f, Waveform::Noise, 0.07f, 0.12f, 0.18f);
    const AudioClip sparkle = ToneSynth::Sweep({}, 1200.0f, 2600.0f, 0.3f, Waveform::Sine, 0.07f, 0.08f, 0.18f);
    return ToneSynth::Mix("star_fly", air, sparkle);
}

// A short, soft click.
AudioClip MakeClick() {
    const AudioClip tick = ToneSynth::Tone({}, 1400.0f, 0.035f, Waveform::Sine, 0.22f, 0.002f, 0.028f);
    const AudioClip tap = ToneSynth::Tone({}, 4000.0f, 0.012f, Waveform::Noise, 0.05f, 0.001f, 0.01f);
    return ToneSynth::Mix("btn_click", tick, tap);
}

// One voice of the tune: notes of whole eighths one after another (a negative note is a rest).
struct Note {
    int midi;
    int eighths;
};

constexpr float kEighth = 0.25f;  // 120 beats a minute; a whole number of samples per eighth

AudioClip MakeVoice(const std::vector<Note>& notes, Waveform waveform, float volume, float attack,
                    float releaseFraction) {
    std::vector<AudioClip> parts;
    parts.reserve(notes.size());
    for (const Note& n : notes) {
        const float seconds = kEighth * static_cast<float>(n.eighths);
        parts.push_back(
            ToneSynth::Tone({}, Pitch(n.midi), seconds, waveform, volume, attack, seconds * releaseFraction));
    }
    std::vector<const AudioClip*> order;
    order.reserve(parts.size());
    for (const AudioClip& p : parts) order.push_back(&p);
    return ToneSynth::Concat({}, order);
}

// Eight bars in C major (C Am F G twice), 16 s at 120 beats a minute. Every note fades to
// silence at its end and the last bar leads back to the first, so the clip loops seamlessly.
AudioClip MakeMusic() {
    const std::vector<Note> melody = {
        {76, 2}, {79, 2}, {84, 2}, {79, 2},           // C
        {81, 2}, {76, 2}, {72, 2}, {76, 2},           // Am
        {77, 2}, {81, 2}, {84, 3}, {81, 1},           // F
        {79, 3}, {77, 1}, {76, 2}, {74, 2},           // G
        {76, 1}, {77, 1}, {79, 2}, {76, 2}, {72, 2},  // C
        {84, 2}, {83, 1}, {81, 1}, {76, 4},           // Am
        {77, 2}, {81, 2}, {79, 2}, {77, 2},           // F
        {74, 2}, {79, 2}, {71, 2}, {74, 2},           // G, back to the top
    };
    // Bass: root, fifth, octave, fifth in quarter notes.
    const int roots[] = {48, 45, 41, 43, 48, 45, 41, 43};
    std::vector<Note> bass;
    std::vector<Note> padThird;
    std::vector<Note> padFifth;
    std::vector<Note> shaker;
    for (const int root : roots) {
        for (const int step : {0, 7, 12, 7}) bass.push_back({root + step, 2});
        const bool minor = root == 45;
        padThird.push_back({root + 24 + (minor ? 3 : 4), 8});
        padFifth.push_back({root + 24 + 7, 8});
        for (int beat = 0; beat < 4; ++beat) {
            shaker.push_back({-1, 1});
            shaker.push_back({127, 1});  // a noise tick on every off-beat
        }
    }
    const AudioClip lead = MakeVoice(melody, Waveform::Triangle, 0.11f, 0.012f, 0.45f);
    const AudioClip low = MakeVoice(bass, Waveform::Triangle, 0.15f, 0.015f, 0.3f);
    const AudioClip third = MakeVoice(padThird, Waveform::Sine, 0.035f, 0.3f, 0.25f);
    const AudioClip fifth = MakeVoice(padFifth, Waveform::Sine, 0.035f, 0.3f, 0.25f);
    const AudioClip ticks = MakeVoice(shaker, Waveform::Noise, 0.025f, 0.002f, 0.8f);
    return ToneSynth::Mix("background_music", lead, low, third, fifth, ticks);
}

// Each clip is made the first time an audio output reads it, not at start-up.
void Add(ListAudioConfig& list, AudioKey key, std::string name, std::function<AudioClip()> make) {
    list.listAudio.push_back({key, AudioClip::FromRecipe(std::move(name), ToneSynth::kSampleRate, std::move(make))});
}

}  // namespace

ListAudioConfig BuildAudioCatalogue() {
    ListAudioConfig list;
    Add(list, AudioKey::BACKGROUND_MUSIC, "background_music", MakeMusic);
    Add(list, AudioKey::BTN_CLICK, "btn_click", MakeClick);
    Add(list, AudioKey::PLAYER_JUMP, "player_jump", MakeJump);
    Add(list, AudioKey::PLAYER_DIE, "player_die", MakeDie);
    Add(list, AudioKey::PLAYER_PASS, "player_pass", MakePass);
    // Three rising chimes, a step apart in A major.
    Add(list, AudioKey::COLLECT_STAR_1, "collect_star_1", [] { return MakeChime("collect_star_1", Pitch(81)); });
    Add(list, AudioKey::COLLECT_STAR_2, "collect_star_2", [] { return MakeChime("collect_star_2", Pitch(85)); });
    Add(list, AudioKey::COLLECT_STAR_3, "collect_star_3", [] { return MakeChime("collect_star_3", Pitch(88)); });
    Add(list, AudioKey::STAR_FLY, "star_fly", MakeStarFly);
    return list;
}

}  // namespace game
