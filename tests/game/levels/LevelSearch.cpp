/*
 * Searches depth first for button presses that win a level with all its stars. A plan is a list of
 * legs, one per bounce, and RunPlan plays it from a freshly booted game, so trying one more leg
 * means playing all the earlier ones again. The snapshot at the end of a run feeds Candidates,
 * which lists the next legs to try, and Accept decides whether the search goes deeper. This rests
 * on runs being repeatable: the same plan must lead to the same state, or the indices kept in the
 * legs would point at other objects.
 */
#include "tests/game/levels/LevelSearch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "game/gameplay/BlockRope.h"
#include "game/gameplay/BlockRopeCircle.h"
#include "game/gameplay/SteeringBot.h"
#include "tests/game/levels/LevelRun.h"

namespace levels {

namespace {

using engine::GameObject;

constexpr int kLegFrames = 600;       // no leg lasts this long: one bounce takes about 105 frames
constexpr int kReportFrames = 200;    // the win is reported a second after the touch
constexpr float kReachUp = 3.45f;     // highest landing above the block bounced on
constexpr float kReachDown = 1.2f;    // lowest landing below it (the floor follows the view)
constexpr float kStarReachUp = 4.3f;  // highest star a bounce can fly through
constexpr float kRopeReachUp = 4.3f;  // highest win rope a bounce can touch
constexpr float kStarGiveUp = 0.6f;   // a falling body this far below a star has missed it

// Only the direct parent is looked at: an object hanging from a rope or a circle counts as moving.
bool IsCarried(const GameObject& obj) {
    const GameObject* parent = obj.ParentObject();
    return parent && (parent->GetComponent<game::BlockRope>() || parent->GetComponent<game::BlockRopeCircle>());
}

std::vector<Thing> Things(const std::vector<GameObject*>& objects) {
    std::vector<Thing> out;
    for (size_t i = 0; i < objects.size(); ++i) {
        const engine::Vector3 p = objects[i]->transform().Position();
        // The index is the place in the tag lookup's list, and legs refer to objects by it, so it
        // holds only until that list changes.
        out.push_back({static_cast<int>(i), p.x, p.y, IsCarried(*objects[i])});
    }
    return out;
}

/// The index of the "bounce" object nearest to a point.
int NearestBounce(const std::vector<GameObject*>& bounces, engine::Vector3 p) {
    // Stays -1 when there are no bounce objects.
    int best = -1;
    float bestDistance = 1.0e9f;
    for (size_t i = 0; i < bounces.size(); ++i) {
        const engine::Vector3 q = bounces[i]->transform().Position();
        const float d = std::hypot(q.x - p.x, q.y - p.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

Snapshot TakeSnapshot(const LevelRun& run, const std::vector<engine::Ref<GameObject>>& allStars, int base,
                      float baseY) {
    Snapshot s;
    s.frame = run.Frame();
    const game::MyPlayer* body = run.Body();
    s.bodyX = body ? body->transform().Position().x : 0.0f;
    s.base = base;
    s.baseY = baseY;
    s.starsTaken = run.StarsTaken();
    for (size_t i = 0; i < allStars.size(); ++i) {
        // A reference turns empty once its star is gone. Bits follow the list made at the start,
        // not the shrinking one, so a star keeps its bit: with the first and third taken the mask
        // is 1 + 4 = 5.
        if (!allStars[i]) s.starMask |= 1 << i;
    }
    s.bounces = Things(run.engine.FindWithTag("bounce"));
    s.stars = Things(run.engine.FindWithTag("star"));
    const std::vector<GameObject*> ropes = run.engine.FindWithTag("win_rope");
    if (!ropes.empty()) s.rope = Things(ropes).front();
    return s;
}

// The exact comparison holds only while the body still has its full bounce velocity, which marks
// the frame of a landing.
[[nodiscard]] bool Bounced(const game::MyPlayer& body) {
    return body.VVel() == body.vBounceVel;
}

}  // namespace

std::string Leg::Describe() const {
    std::ostringstream s;
    s << "{delay " << delay << ", star " << star << ", target " << target << ", offset " << offset << "}";
    return s.str();
}

// Plays the drop onto the start block and then each leg until the next landing. It stops early on
// a win, a death or a missed star; otherwise the result's end snapshot shows the state after the
// last leg, or after the drop for an empty plan.
PlanResult RunPlan(int level, const std::vector<Leg>& plan) {
    PlanResult r;
    OwnGame game;
    LevelRun run(game.engine, level);
    if (!run.Started() || run.Left() == nullptr || run.Right() == nullptr) return r;  // nothing to steer with
    r.started = true;
    std::vector<engine::Ref<GameObject>> allStars;
    // Collected before the first tick, so the mask bits cover the stars the level starts with.
    for (GameObject* star : run.engine.FindWithTag("star")) allStars.emplace_back(star);
    game::SteeringBot bot;
    bot.SetButtons(*run.Left(), *run.Right());

    // The drop onto the start block, without steering.
    const float startX = run.Body()->transform().Position().x;
    float baseY = run.Body()->transform().Position().y - 1.0f;
    int base = -1;
    for (int i = 0; i < kLegFrames && base < 0; ++i) {
        bot.SteerTowards(startX);
        run.Tick();
        // Checked before the landing test, which dereferences the body.
        if (run.Died()) break;
        if (Bounced(*run.Body())) {
            const std::vector<GameObject*> bounces = run.engine.FindWithTag("bounce");
            base = NearestBounce(bounces, run.Body()->LastContactPoint());
            baseY = run.Body()->LastContactPoint().y;
        }
    }
    // A drop that finds no block within kLegFrames is treated like a death.
    if (base < 0) {
        r.died = true;
        r.events = bot.Trace();
        return r;
    }
    r.end = TakeSnapshot(run, allStars, base, baseY);

    for (const Leg& leg : plan) {
        // Looked up again for each leg. No tick has run since the last snapshot, so the indices
        // chosen from it still fit these lists.
        const std::vector<GameObject*> bounces = run.engine.FindWithTag("bounce");
        const std::vector<GameObject*> stars = run.engine.FindWithTag("star");
        engine::Ref<GameObject> target;
        if (leg.target >= 0 && leg.target < static_cast<int>(bounces.size())) target = bounces[leg.target];
        // A negative target means the win rope. An index beyond the list leaves the target empty,
        // and the body then steers for holdX.
        if (leg.target < 0) {
            const std::vector<GameObject*> ropes = run.engine.FindWithTag("win_rope");
            if (!ropes.empty()) target = ropes.front();
        }
        engine::Ref<GameObject> star;
        engine::Vector3 starPos;
        if (leg.star >= 0 && leg.star < static_cast<int>(stars.size())) {
            star = stars[leg.star];
            // Copied once, so the star's height and x are at hand without going through the
            // reference each frame.
            starPos = stars[leg.star]->transform().Position();
        }
        const float holdX = run.Body()->transform().Position().x;
        const int legStart = run.Frame();
        const int starsBefore = run.StarsTaken();
        bool starPhase = static_cast<bool>(star);
        bool ended = false;
        for (int i = 0; i < kLegFrames && !ended; ++i) {
            const game::MyPlayer& body = *run.Body();
            const engine::Vector3 p = body.transform().Position();
            // The star is dropped as an aim once it is taken, or once the body falls more than 0.6
            // below it: for a star at y 10, a falling body at 9.3 turns to the target.
            if (starPhase && (!star || (body.VVel() < 0.0f && p.y < starPos.y - kStarGiveUp))) starPhase = false;
            float aim = holdX;
            // The delay holds back the star aim too: with a delay of 30 the first 30 frames of the
            // leg steer for holdX.
            if (run.Frame() - legStart >= leg.delay) {
                if (starPhase) {
                    aim = starPos.x;
                } else if (const GameObject* t = target.Get()) {
                    // Read anew each frame, so a moving target is followed; the offset applies to
                    // the target and not to the star.
                    aim = t->transform().Position().x + leg.offset;
                }
            }
            bot.SteerTowards(aim);
            run.Tick();
            // Tested before the death check, and the buttons are released first so that none stays
            // pressed while waiting for the report.
            if (run.TouchedWinRope()) {
                bot.Release();
                r.won = true;
                r.starsTaken = run.StarsTaken();
                // The outcome is reported a second of real time later.
                for (int k = 0; k < kReportFrames && !run.WinReported(); ++k) run.Tick();
                r.reportFrame = run.Frame();
                r.events = bot.Trace();
                r.legEnds.push_back(run.Frame());
                return r;
            }
            if (run.Died()) {
                r.died = true;
                r.events = bot.Trace();
                return r;
            }
            if (Bounced(*run.Body())) {
                ended = true;
                const std::vector<GameObject*> now = run.engine.FindWithTag("bounce");
                // The block really landed on becomes the base, even if the leg aimed at another
                // one. The next leg is planned from there.
                base = NearestBounce(now, run.Body()->LastContactPoint());
                baseY = run.Body()->LastContactPoint().y;
            }
        }
        // No landing within kLegFrames also counts as a death.
        if (!ended) {
            r.died = true;
            break;
        }
        r.legEnds.push_back(run.Frame());
        // The check is on the count, so taking a different star on the way also satisfies it; 1
        // before and 1 after is a miss.
        if (leg.star >= 0 && run.StarsTaken() == starsBefore) {
            r.starMissed = true;
            break;
        }
        r.end = TakeSnapshot(run, allStars, base, baseY);
    }
    r.starsTaken = run.StarsTaken();
    r.events = bot.Trace();
    return r;
}

namespace {

// One way to fly to a target: how many frames to wait before steering, and how far beside its
// middle to aim.
struct Variant {
    int delay;
    float offset;
};

const std::vector<Variant> kStillVariants = {{0, 0.0f}, {0, 0.4f}, {0, -0.4f}, {25, 0.0f}, {50, 0.0f}};
// Moving targets get more delays, because where they are depends on when the body arrives.
const std::vector<Variant> kMovingVariants = {{0, 0.0f},  {15, 0.0f}, {30, 0.0f}, {45, 0.0f},
                                              {60, 0.0f}, {75, 0.0f}, {0, 0.4f},  {0, -0.4f}};

// Lists the legs worth trying from a snapshot, in the order the search tries them: the rope, then
// legs through a star, then plain moves, and staying on the same block last.
std::vector<Leg> Candidates(const Snapshot& s) {
    std::vector<Leg> out;
    const auto add = [&out](int star, const Thing& target, int targetIndex) {
        for (const Variant& v : target.moving ? kMovingVariants : kStillVariants) {
            out.push_back({v.delay, star, targetIndex, v.offset});
        }
    };
    // The rope is offered only when no star is left. From a base at y 20 it must be at 24.3 or
    // lower.
    if (s.rope && s.stars.empty() && s.rope->y <= s.baseY + kRopeReachUp) add(-1, *s.rope, -1);

    std::vector<Thing> targets;
    for (const Thing& t : s.bounces) {
        if (t.index == s.base) continue;
        // A moving block may be lower by the time the body gets there, so it is considered up to
        // 4.65 above the base instead of 3.45.
        const float reach = kReachUp + (t.moving ? 1.2f : 0.0f);
        if (t.y >= s.baseY - kReachDown && t.y <= s.baseY + reach) targets.push_back(t);
    }
    std::stable_sort(targets.begin(), targets.end(), [&s](const Thing& a, const Thing& b) {
        if (std::fabs(a.y - b.y) > 0.3f) return a.y > b.y;
        return std::fabs(a.x - s.bodyX) < std::fabs(b.x - s.bodyX);
    });
    std::vector<Thing> stars;
    for (const Thing& star : s.stars) {
        if (star.y >= s.baseY - 0.2f && star.y <= s.baseY + kStarReachUp) stars.push_back(star);
    }
    // Lowest star first, since climbing past it would lose it for good.
    std::stable_sort(stars.begin(), stars.end(), [](const Thing& a, const Thing& b) { return a.y < b.y; });

    const Thing* stay = nullptr;
    for (const Thing& t : s.bounces) {
        if (t.index == s.base) stay = &t;
    }
    for (const Thing& star : stars) {
        for (const Thing& t : targets) add(star.index, t, t.index);
        // Up through the star and back onto the same block, tried once without variants.
        if (stay) out.push_back({0, star.index, stay->index, 0.0f});
    }
    for (const Thing& t : targets) add(-1, t, t.index);
    if (stay) {
        // Bouncing in place takes no height but lets time pass, so moving blocks stand elsewhere
        // for the next leg.
        for (const int delay : {0, 30}) out.push_back({delay, -1, stay->index, 0.0f});
    }
    return out;
}

/// A star left below the block bounced on cannot be reached any more.
bool LeftAStarBehind(const Snapshot& s) {
    // With the base at y 12, a star at 11.1 is lost but one at 11.5 is not. Candidates does not
    // aim at the latter from here, yet a landing on a lower block can still bring it into reach.
    return std::any_of(s.stars.begin(), s.stars.end(), [&s](const Thing& star) { return star.y < s.baseY - 0.8f; });
}

// State shared by the whole recursion: the run budget, the visit counts, the winning result and
// the best partial plan.
struct Search {
    int level;
    int maxRuns;
    int totalStars;
    int runs = 0;
    std::map<std::pair<int, int>, int> visits;
    std::optional<PlanResult> found;
    // The furthest the search got: stars first, then height; for the log of a failed search.
    int bestStars = -1;
    float bestY = -1.0e9f;
    std::vector<Leg> bestPlan;

    void Remember(const std::vector<Leg>& plan, const Snapshot& s) {
        if (s.starsTaken > bestStars || (s.starsTaken == bestStars && s.baseY > bestY)) {
            bestStars = s.starsTaken;
            bestY = s.baseY;
            bestPlan = plan;
        }
    }

    // A win counts only with the full number of stars. Any other run must end on a known block
    // that is not too far down: from a base at y 10 the new one must be at 8.7 or higher.
    bool Accept(const PlanResult& r, const Snapshot& from) const {
        if (r.died || r.starMissed || !r.started) return false;
        if (r.won) return r.starsTaken == totalStars;
        return r.end.base >= 0 && r.end.baseY >= from.baseY - kReachDown - 0.1f;
    }

    // Extends the plan by one leg at a time and recurses from where it landed. On success the plan
    // is left holding the winning legs; on failure each tried leg is taken off again, so the
    // caller gets its plan back unchanged.
    bool Dfs(std::vector<Leg>& plan, const Snapshot& s) {
        if (runs >= maxRuns || plan.size() > 80) return false;
        // Coming back to the same block with the same stars more than a few times is going round in circles.
        if (visits[{s.base, s.starMask}]++ >= 3) return false;
        for (const Leg& leg : Candidates(s)) {
            if (runs >= maxRuns) return false;
            plan.push_back(leg);
            PlanResult r = RunPlan(level, plan);
            ++runs;
            if (Accept(r, s)) {
                if (r.won) {
                    found = std::move(r);
                    return true;
                }
                Remember(plan, r.end);
                // Remembered before this test, so a plan that left a star behind can still show up
                // in the log as the furthest one.
                if (!LeftAStarBehind(r.end) && Dfs(plan, r.end)) return true;
            }
            plan.pop_back();
        }
        return false;
    }
};

}  // namespace

std::optional<game::LevelTrace> SearchWinningTrace(int level, int maxRuns, std::string* log) {
    // The empty plan gives the state after the drop, where the search begins. This run is not
    // charged to maxRuns.
    const PlanResult first = RunPlan(level, {});
    if (!first.started || first.died) {
        if (log) *log = "the level does not start";
        return std::nullopt;
    }
    Search search{level, maxRuns, static_cast<int>(first.end.stars.size())};
    std::vector<Leg> plan;
    const bool ok = search.Dfs(plan, first.end);
    if (log) {
        std::ostringstream s;
        s << "level " << level << ": " << (ok ? "found" : "not found") << " after " << search.runs << " runs";
        if (ok) {
            // The result is read only when the search succeeded, as it is empty otherwise.
            s << ", " << plan.size() << " legs, win reported at frame " << search.found->reportFrame << "\n";
            for (const Leg& leg : plan) s << "  " << leg.Describe() << "\n";
        } else {
            s << "; furthest: " << search.bestStars << " stars on a block at y " << search.bestY << " after "
              << search.bestPlan.size() << " legs\n";
        }
        *log = s.str();
    }
    if (!ok) return std::nullopt;
    game::LevelTrace trace;
    trace.level = level;
    trace.stars = search.found->starsTaken;
    // Counted to the report rather than to the touch, so a replay keeps ticking after the last
    // button event until the win is reported.
    trace.frames = search.found->reportFrame;
    trace.events = search.found->events;
    return trace;
}

}  // namespace levels
