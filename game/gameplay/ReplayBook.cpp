/*
 * Keeps one best run per course in the storage as two texts, a replay and its ghost track, under
 * keys that differ only in their prefix. Offer reads the kept replay through Best, compares the
 * two with Beats and writes both texts together. Reading goes through Best as well, which decodes
 * the text and checks it against the course asked for, and BestTrack relies on that check. Without
 * a storage nothing is found or kept.
 */
#include "game/gameplay/ReplayBook.h"

#include "engine/log/Log.h"
#include "game/data/MyStorage.h"

namespace game {

namespace {

// Only the course kind and, for a numbered level, its number reach the key, so every day's climb
// shares one key and a new one overwrites the last.
std::string Suffix(const ReplayIdentity& course) {
    switch (course.course) {
        case ReplayCourse::Numbered:
            return "LEVEL_" + std::to_string(course.level);
        case ReplayCourse::Endless:
            return "ENDLESS";
        case ReplayCourse::Daily:
            return "DAILY";
        case ReplayCourse::Custom:
            return "CUSTOM";  // a custom level's proof is kept with the level, never in the book
    }
    return "UNKNOWN";
}

/// The last text of each form read and what it decoded to: every run's start reads the kept best
/// again, mostly unchanged, and decoding it anew cost more than the run's first frames.
ReplayDecoded DecodeReplay(const std::string& text) {
    static thread_local std::string lastText;
    static thread_local ReplayDecoded last;
    // Nothing has been decoded while lastText is empty, so that case must decode instead of
    // returning the default value.
    if (text != lastText || lastText.empty()) {
        last = Replay::FromText(text);
        lastText = text;
    }
    // Returned as a copy, so Best may move the replay out of its own without emptying the one kept
    // here.
    return last;
}

std::optional<GhostTrack> DecodeTrack(const std::string& text, std::string& why) {
    static thread_local std::string lastText;
    static thread_local std::optional<GhostTrack> last;
    static thread_local std::string lastWhy;
    if (text != lastText || lastText.empty()) {
        lastWhy.clear();
        last = GhostTrack::FromText(text, &lastWhy);
        lastText = text;
    }
    // The reason is kept beside the result, so a damaged track read again from the cache still
    // reports why.
    why = lastWhy;
    return last;
}

}  // namespace

std::string ReplayBook::ReplayKey(const ReplayIdentity& course) {
    return "KEY_REPLAY_" + Suffix(course);
}

std::string ReplayBook::GhostKey(const ReplayIdentity& course) {
    return "KEY_GHOST_" + Suffix(course);
}

std::optional<std::string> ReplayBook::KeyNamed(std::string_view name) {
    if (name == "endless") return ReplayKey(ReplayIdentity::Endless());
    if (name == "daily") return ReplayKey(ReplayIdentity::Daily(0));
    constexpr std::string_view kLevel = "level-";
    // On a shorter name substr just yields what there is, so the comparison fails without
    // throwing.
    if (name.substr(0, kLevel.size()) != kLevel) return std::nullopt;
    const std::string_view digits = name.substr(kLevel.size());
    // Five digits at most keep n within 99999, so the sum below cannot overflow an int.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // Refuses zero in any spelling; leading zeros are otherwise accepted, so "level-007" gives the
    // key of level 7.
    if (n < 1) return std::nullopt;
    return ReplayKey(ReplayIdentity::Numbered(n, 0));
}

std::optional<Replay> ReplayBook::Best(const ReplayIdentity& course) {
    const MyStorage* storage = MyStorage::Instance.Get();
    if (!storage) return std::nullopt;
    const std::string key = ReplayKey(course);
    const std::string text = storage->GetText(key);
    if (text.empty()) return std::nullopt;
    ReplayDecoded decoded = DecodeReplay(text);
    if (!decoded.replay) {
        engine::log::Warn("replay", key, " is ignored: ", RefusalName(decoded.refusal), " (", decoded.reason, ")");
        return std::nullopt;
    }
    // The daily key keeps whichever day was climbed last: another day's run is not this day's.
    if (const std::string why = decoded.replay->CheckCourse(course); !why.empty()) {
        if (course.course != ReplayCourse::Daily) engine::log::Warn("replay", key, " is ignored: ", why);
        return std::nullopt;
    }
    return std::move(decoded.replay);
}

std::optional<GhostTrack> ReplayBook::BestTrack(const ReplayIdentity& course) {
    // The track is not checked against the course here, so the replay has to pass first; otherwise
    // another day's ghost could appear.
    if (!Best(course)) return std::nullopt;
    const MyStorage* storage = MyStorage::Instance.Get();
    const std::string key = GhostKey(course);
    const std::string text = storage ? storage->GetText(key) : std::string();
    if (text.empty()) return std::nullopt;
    std::string why;
    std::optional<GhostTrack> track = DecodeTrack(text, why);
    if (!track) engine::log::Warn("replay", key, " is ignored: ", why);
    return track;
}

// Expects two runs of the same course, since only a's identity picks the rule. On a level, 3 stars
// in 900 ticks beat 2 stars in 600. A full tie gives false, so the run already kept stays.
bool ReplayBook::Beats(const Replay& a, const Replay& b) {
    const ReplayOutcome& x = a.outcome;
    const ReplayOutcome& y = b.outcome;
    if (a.identity.course == ReplayCourse::Numbered) {
        if (x.won != y.won) return x.won;
        if (x.stars != y.stars) return x.stars > y.stars;
        return x.ticks < y.ticks;
    }
    if (x.distance != y.distance) return x.distance > y.distance;
    return x.ticks < y.ticks;
}

bool ReplayBook::Offer(const Replay& run, const GhostTrack& track) {
    MyStorage* storage = MyStorage::Instance.Get();
    if (!storage) return false;
    if (run.identity.course == ReplayCourse::Numbered && !run.outcome.won) return false;
    const std::optional<Replay> kept = Best(run.identity);
    // A stored replay that Best refuses counts as none, so a damaged one or another day's is
    // replaced whatever its result.
    if (kept && !Beats(run, *kept)) return false;
    // Both or neither: a ghost of another run would not match its replay.
    const engine::SettingsBatch together = storage->SaveTogether();
    storage->SetText(ReplayKey(run.identity), run.ToText());
    storage->SetText(GhostKey(run.identity), track.ToText());
    return true;
}

}  // namespace game
