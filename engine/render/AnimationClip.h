#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

/// What an animation track drives on its target object.
enum class AnimatedProperty { LocalPosition, LocalScale, LocalRotation, Color };

/// A position or scale key.
struct VectorKey {
    float time = 0.0f;         ///< seconds into the clip
    Vector3 value;             ///< the local position or scale
    Ease ease = Ease::Linear;  ///< shapes the move from this key to the next
};
/// A rotation key, degrees (interpolated without wrapping, so 0 -> 360 is a full turn).
struct AngleKey {
    float time = 0.0f;         ///< seconds into the clip
    float degrees = 0.0f;      ///< the local rotation
    Ease ease = Ease::Linear;  ///< shapes the move from this key to the next
};
/// A colour key.
struct ColorKey {
    float time = 0.0f;         ///< seconds into the clip
    Color value;               ///< the colour
    Ease ease = Ease::Linear;  ///< shapes the move from this key to the next
};

/// A timed animation: tracks that drive a property of an object found by a '/'-path below the
/// animator's object ("" is the animator's own object), and events that call back at a time.
class AnimationClip {
public:
    /// Up to four floats a track value is carried in (xyz, an angle, or rgba).
    using Value = std::array<float, 4>;
    /// A key in carrier form.
    struct Key {
        float time = 0.0f;         ///< seconds into the clip
        Value value{};             ///< the value in carrier form
        Ease ease = Ease::Linear;  ///< shapes the move from this key to the next
    };
    /// Keys for one property of one target, sorted by time.
    struct Track {
        std::string targetPath;                                       ///< '/'-path below the animator's object
        AnimatedProperty property = AnimatedProperty::LocalPosition;  ///< what it drives
        std::vector<Key> keys;                                        ///< at least one
    };
    /// A call at a time within the clip.
    struct Event {
        float time = 0.0f;               ///< seconds into the clip
        std::function<void()> callback;  ///< what runs
    };

    /// A clip of a duration in seconds (negative counts as 0), looping or not.
    explicit AnimationClip(std::string clipName = {}, float seconds = 0.0f, bool looping = false);

    std::string name;  ///< for debugging
    float duration;    ///< seconds
    bool loop;         ///< starts over at the end instead of finishing

    /// Adds a local-position track.
    AnimationClip& AnimatePosition(std::string targetPath, const std::vector<VectorKey>& keys);
    /// Adds a local-scale track.
    AnimationClip& AnimateScale(std::string targetPath, const std::vector<VectorKey>& keys);
    /// Adds a local-rotation track.
    AnimationClip& AnimateRotation(std::string targetPath, const std::vector<AngleKey>& keys);
    /// Adds a colour track (the target's first IHasColor component, e.g. its SpriteRenderer).
    AnimationClip& AnimateColor(std::string targetPath, const std::vector<ColorKey>& keys);
    /// Adds a call at a time (clamped into the clip); events at the same time run in the order added.
    AnimationClip& AddEvent(float time, std::function<void()> callback);

    /// The tracks.
    [[nodiscard]] const std::vector<Track>& Tracks() const { return tracks_; }
    /// The events, sorted by time.
    [[nodiscard]] const std::vector<Event>& Events() const { return events_; }
    /// A track's value at a time (held at the first/last key outside them).
    [[nodiscard]] static Value Sample(const Track& track, float time);

private:
    AnimationClip& AddTrack(std::string targetPath, AnimatedProperty property, std::vector<Key> keys);

    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

}  // namespace engine
