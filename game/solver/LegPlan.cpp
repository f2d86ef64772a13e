#include "game/solver/LegPlan.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "game/gameplay/BlockRope.h"
#include "game/gameplay/BlockRopeCircle.h"
#include "game/gameplay/MyPlayer.h"
#include "game/solver/Steerer.h"
#include "game/util/MyUtils.h"

namespace game::solver {

namespace {

constexpr float kBodyRadius = 0.26f;     // about the body's collider; only for reach estimates
constexpr float kFieldMargin = 1.0f;     // aims keep this far inside the view's sides (the walls)
constexpr float kStarGiveUp = 0.6f;      // a falling body this far below a star has missed it
constexpr float kReachSlack = 0.05f;     // a target top this far over the apex still counts
constexpr float kMovingSlack = 1.2f;     // carried blocks may come down to meet the body
constexpr float kFloorClearance = 0.2f;  // a target this close above the view's bottom is lost
constexpr float kMaxLead = 3.0f;         // world units of aim ahead of a moving target
constexpr float kSideStep = 0.35f;       // the aims beside a target's middle

struct Variant {
    int delay;
    float offset;
    bool lead;
};

// Waiting matters as much as where to aim (a bullet passing, a block falling away), so they take turns.
const Variant kStillVariants[] = {
    {0, 0.0f, false}, {25, 0.0f, false}, {0, kSideStep, false}, {50, 0.0f, false}, {0, -kSideStep, false}};
const Variant kMovingVariants[] = {{0, 0.0f, true},  {0, 0.0f, false}, {15, 0.0f, true},     {30, 0.0f, true},
                                   {45, 0.0f, true}, {60, 0.0f, true}, {0, kSideStep, true}, {0, -kSideStep, true}};

bool IsCarried(const engine::GameObject& obj) {
    const engine::GameObject* parent = obj.ParentObject();
    return parent != nullptr &&
           (parent->GetComponent<BlockRope>() != nullptr || parent->GetComponent<BlockRopeCircle>() != nullptr);
}

const engine::Collider2D* ColliderOf(const engine::GameObject& obj) {
    return obj.GetComponent<engine::Collider2D>();
}

/// Seconds until a body at height y with upward speed v comes down to height `to` (to the apex when it
/// never gets that high).
float TimeToComeDown(float y, float v, float g, float to) {
    if (g <= 0.0f) return 0.0f;
    const float d = v * v + 2.0f * g * (y - to);
    return d < 0.0f ? std::max(0.0f, v / g) : (v + std::sqrt(d)) / g;
}

/// Where a point going `distance` along [-half, half] from `at` ends up, turning back at the ends.
float PingPong(float at, float distance, float half) {
    if (half <= 0.0f) return 0.0f;
    const float span = 4.0f * half;
    float u = std::fmod(at + half + distance, span);
    if (u < 0.0f) u += span;
    return u <= 2.0f * half ? u - half : 3.0f * half - u;
}

/// Where a carried block will be in `seconds` (world x, y), from how its rope or circle moves it; where
/// it is now for anything else.
engine::Vector2 PredictPosition(const engine::GameObject& obj, float seconds) {
    const engine::Vector3 now = obj.transform().Position();
    const engine::GameObject* parent = obj.ParentObject();
    if (parent == nullptr) return {now.x, now.y};
    if (const BlockRope* rope = parent->GetComponent<BlockRope>()) {
        const float local = obj.transform().LocalPosition().x;
        const float ahead = PingPong(local, rope->MoveDir() * rope->movingSpeed * seconds, rope->HalfTravel());
        return rope->isVertical ? engine::Vector2{now.x, now.y + ahead - local}
                                : engine::Vector2{now.x + ahead - local, now.y};
    }
    if (const BlockRopeCircle* circle = parent->GetComponent<BlockRopeCircle>()) {
        const engine::Vector3 c = parent->transform().Position();
        const float dx = now.x - c.x;
        const float dy = now.y - c.y;
        const float radius = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx) + circle->movingSpeed * seconds;
        return {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
    }
    return {now.x, now.y};
}

}  // namespace

float TopOf(const engine::GameObject& obj) {
    if (const engine::Collider2D* c = ColliderOf(obj)) return c->WorldBounds().Max().y;
    return obj.transform().Position().y;
}

float MiddleXOf(const engine::GameObject& obj) {
    if (const engine::Collider2D* c = ColliderOf(obj)) return c->WorldBounds().center.x;
    return obj.transform().Position().x;
}

LegEnd RunLeg(LevelPlay& play, const LegPlan& plan, int maxTicks) {
    const engine::GameObject* target = nullptr;
    if (plan.target >= 0 && plan.target < static_cast<int>(play.Bounces().size())) {
        target = play.Bounces()[static_cast<size_t>(plan.target)].Get();
    } else if (plan.rope >= 0 && plan.rope < static_cast<int>(play.WinRopes().size())) {
        target = play.WinRopes()[static_cast<size_t>(plan.rope)].Get();
    }
    engine::Ref<engine::GameObject> star;
    if (plan.star >= 0 && plan.star < static_cast<int>(play.Stars().size())) star = play.Stars()[plan.star];
    const MyPlayer* body = play.Body();
    if (body == nullptr) return LegEnd::Died;
    const float dt = play.GetEngine().FixedDelta();
    const float side = MyUtils::WindowSizeInWorld().x / 2.0f - kFieldMargin;
    const float holdX = body->transform().Position().x;
    const float starY = star ? star->transform().Position().y : 0.0f;
    bool starPhase = static_cast<bool>(star);
    Steerer steerer(play.Input());
    for (int i = 0; i < maxTicks; ++i) {
        body = play.Body();
        if (body == nullptr) return LegEnd::Died;
        const engine::Vector3 p = body->transform().Position();
        if (starPhase && (!star || (body->VVel() < 0.0f && p.y < starY - kStarGiveUp))) starPhase = false;
        float aim = holdX;
        const float targetX = target != nullptr ? MiddleXOf(*target) : holdX;
        if (i >= plan.delay) {
            if (starPhase) {
                aim = star->transform().Position().x;
            } else if (target != nullptr) {
                aim = targetX + plan.offset;
                if (plan.lead) {
                    // Where the target will be once the body has come down to it (its height may move too).
                    const float top = TopOf(*target) - target->transform().Position().y;
                    float t = TimeToComeDown(p.y, body->VVel(), body->vAcc, TopOf(*target) + kBodyRadius);
                    engine::Vector2 ahead = PredictPosition(*target, t);
                    for (int k = 0; k < 2; ++k) {
                        t = TimeToComeDown(p.y, body->VVel(), body->vAcc, ahead.y + top + kBodyRadius);
                        ahead = PredictPosition(*target, t);
                    }
                    aim += std::clamp(ahead.x - targetX, -kMaxLead, kMaxLead);
                }
            }
        }
        play.Step(steerer.Next(*body, std::clamp(aim, -side, side), dt));
        if (play.Outcome() == PlayOutcome::Won) return LegEnd::Won;
        if (play.Outcome() == PlayOutcome::Died) return LegEnd::Died;
        if (play.BouncedThisTick()) return LegEnd::Bounced;
    }
    return LegEnd::TooLong;
}

std::vector<LegPlan> PlanLegs(const LevelPlay& play, int starsNeeded) {
    std::vector<LegPlan> out;
    const MyPlayer* body = play.Body();
    if (body == nullptr) return out;
    const engine::Vector3 p = body->transform().Position();
    const float v = body->VVel();
    const float apex = p.y + (v > 0.0f && body->vAcc > 0.0f ? v * v / (2.0f * body->vAcc) : 0.0f);
    const float floorY = play.CameraY() - play.ViewHeight() / 2.0f;
    const int base = play.LastBounce();

    struct Aim {
        int index;
        bool moving;
        float top;
        float x;
    };
    std::vector<Aim> targets;
    Aim stay{-1, false, 0.0f, 0.0f};
    for (size_t i = 0; i < play.Bounces().size(); ++i) {
        const engine::GameObject* obj = play.Bounces()[i].Get();
        if (obj == nullptr || !obj->ActiveInHierarchy()) continue;
        const Aim aim{static_cast<int>(i), IsCarried(*obj), TopOf(*obj), MiddleXOf(*obj)};
        if (aim.index == base) {
            stay = aim;
            continue;
        }
        const float reach = apex + kReachSlack + (aim.moving ? kMovingSlack : 0.0f);
        if (aim.top + kBodyRadius <= reach && aim.top >= floorY + kFloorClearance) targets.push_back(aim);
    }
    // Higher first; of about equal height the nearer first.
    std::stable_sort(targets.begin(), targets.end(), [&p](const Aim& a, const Aim& b) {
        if (std::fabs(a.top - b.top) > 0.3f) return a.top > b.top;
        return std::fabs(a.x - p.x) < std::fabs(b.x - p.x);
    });

    const auto variants = [](bool moving) {
        return moving ? std::vector<Variant>(std::begin(kMovingVariants), std::end(kMovingVariants))
                      : std::vector<Variant>(std::begin(kStillVariants), std::end(kStillVariants));
    };
    // Every target's likeliest way first, then the second likeliest of each, and so on.
    const auto addRanked = [&](int star, const std::vector<Aim>& aims, bool rope) {
        for (size_t rank = 0;; ++rank) {
            bool any = false;
            for (const Aim& a : aims) {
                const std::vector<Variant> vs = variants(a.moving);
                if (rank >= vs.size()) continue;
                any = true;
                LegPlan plan;
                plan.target = rope ? -1 : a.index;
                plan.rope = rope ? a.index : -1;
                plan.star = star;
                plan.delay = vs[rank].delay;
                plan.offset = vs[rank].offset;
                plan.lead = vs[rank].lead;
                out.push_back(plan);
            }
            if (!any) break;
        }
    };

    if (starsNeeded <= 0) {
        std::vector<Aim> ropes;
        for (size_t i = 0; i < play.WinRopes().size(); ++i) {
            const engine::GameObject* rope = play.WinRopes()[i].Get();
            if (rope == nullptr) continue;
            const engine::Collider2D* c = ColliderOf(*rope);
            const float bottom = c != nullptr ? c->WorldBounds().Min().y : rope->transform().Position().y;
            if (bottom <= apex + kBodyRadius + 0.3f) {
                ropes.push_back({static_cast<int>(i), IsCarried(*rope), TopOf(*rope), MiddleXOf(*rope)});
            }
        }
        addRanked(-1, ropes, true);
    } else {
        std::vector<std::pair<float, int>> stars;  // reachable stars, lowest first
        for (size_t i = 0; i < play.Stars().size(); ++i) {
            const engine::GameObject* star = play.Stars()[i].Get();
            if (star == nullptr) continue;
            const float y = star->transform().Position().y;
            if (y <= apex + kBodyRadius + 0.3f && y >= floorY) stars.emplace_back(y, static_cast<int>(i));
        }
        std::sort(stars.begin(), stars.end());
        // A star may be taken on the way up or on the way down: any block within reach may follow it.
        std::vector<Aim> after = targets;
        if (stay.index >= 0) after.push_back(stay);
        for (const auto& [y, index] : stars) addRanked(index, after, false);
    }
    addRanked(-1, targets, false);
    if (stay.index >= 0) {
        for (const int delay : {0, 30}) {
            LegPlan plan;
            plan.target = stay.index;
            plan.delay = delay;
            plan.lead = stay.moving;
            out.push_back(plan);
        }
    }
    return out;
}

}  // namespace game::solver
