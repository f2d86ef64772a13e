/*
 * Builds a clip's tracks and events and evaluates a track at a given time. The typed Animate
 * functions convert their keys to the common four-float form and hand them to AddTrack, which
 * sorts them by time. Sample depends on that order for its binary search. Events are likewise kept
 * sorted as they are added, so whoever fires them can stop at the first one that is too late.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {

AnimationClip::AnimationClip(std::string clipName, float seconds, bool looping)
    : name(std::move(clipName)), duration(std::max(seconds, 0.0f)), loop(looping) {}

AnimationClip& AnimationClip::AddTrack(std::string targetPath, AnimatedProperty property, std::vector<Key> keys) {
    if (keys.empty()) return *this;  // nothing to drive
    // Stable, so keys sharing a time keep the order given. Two keys at 1 s between others make a
    // jump: the value runs up to the first and continues from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    tracks_.push_back({std::move(targetPath), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AnimatePosition(std::string targetPath, const std::vector<VectorKey>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const VectorKey& k : keys) out.push_back({k.time, {k.value.x, k.value.y, k.value.z, 0.0f}, k.ease});
    return AddTrack(std::move(targetPath), AnimatedProperty::LocalPosition, std::move(out));
}

AnimationClip& AnimationClip::AnimateScale(std::string targetPath, const std::vector<VectorKey>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const VectorKey& k : keys) out.push_back({k.time, {k.value.x, k.value.y, k.value.z, 0.0f}, k.ease});
    return AddTrack(std::move(targetPath), AnimatedProperty::LocalScale, std::move(out));
}

AnimationClip& AnimationClip::AnimateRotation(std::string targetPath, const std::vector<AngleKey>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const AngleKey& k : keys) out.push_back({k.time, {k.degrees, 0.0f, 0.0f, 0.0f}, k.ease});
    return AddTrack(std::move(targetPath), AnimatedProperty::LocalRotation, std::move(out));
}

AnimationClip& AnimationClip::AnimateColor(std::string targetPath, const std::vector<ColorKey>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const ColorKey& k : keys) out.push_back({k.time, {k.value.r, k.value.g, k.value.b, k.value.a}, k.ease});
    return AddTrack(std::move(targetPath), AnimatedProperty::Color, std::move(out));
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> callback) {
    if (!callback) return *this;
    // An event at 5 s in a 2 s clip is stored at 2 s, where reaching the end still fires it.
    const float t = Clamp(time, 0.0f, duration);
    // Insert after every event at or before t, so same-time events keep the order they were added.
    const auto at =
        std::upper_bound(events_.begin(), events_.end(), t, [](float v, const Event& e) { return v < e.time; });
    events_.insert(at, Event{t, std::move(callback)});
    return *this;
}

AnimationClip::Value AnimationClip::Sample(const Track& track, float time) {
    const std::vector<Key>& keys = track.keys;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The time is strictly between the first and last key here, so the search finds a key that has
    // another before it.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    // The earlier key's ease shapes the span. Keys of 10 at 1 s and 20 at 3 s, sampled at 2 s,
    // give a fraction of 0.5 and, when linear, 15.
    const float t = span > 0.0f ? Evaluate(a.ease, (time - a.time) / span) : 1.0f;
    Value out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = Lerp(a.value[i], b.value[i], t);
    return out;
}

}  // namespace engine
