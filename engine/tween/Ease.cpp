/*
 * Turns a time fraction into eased progress and converts eases to and from their names. Evaluate
 * settles the ends and NaN itself and passes only fractions strictly between 0 and 1 to Curve,
 * whose formulas rely on that range. The name table is indexed by enum value, so its order must
 * match the enum in both lookup directions.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

// Sets how far the back curves overshoot: InBack at t = 0.5 gives 2.70158 * 0.125 - 1.70158 *
// 0.25, about -0.088, so eased values may leave the range 0 to 1.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = kPi * 0.5f;

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

// Multiplying step by step keeps the sign of a negative base, which OutBack needs: at t = 0.5 its
// cubic term uses Power(-0.5, 3) = -0.125.
float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// In/out of t^n: the first half is the "in" curve compressed, the second half its mirror.
float InOutPower(float t, int n) {
    // For n = 2 the first half is 2 * t * t, so t = 0.25 gives 0.125 and t = 0.75 gives the
    // mirrored 0.875; the halves meet at 0.5.
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) * 0.5f;
}

// Four arcs of one parabola, each shifted so that neighbours meet at height 1. Since n equals d
// squared, the first arc reaches 1 at t = 1/d; the second has its low point of 0.75 at 1.5/d and
// is back at 1 at 2/d, because n * (0.5/d)^2 = 0.25. Changing one constant alone opens a jump
// between arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
    // These are factors on the sine's argument rather than periods in t: with 10 * t inside, 2 *
    // pi / 3 gives one wave per 0.3 of t, and with 20 * t, 2 * pi / 4.5 gives one per 0.225.
    constexpr float elasticPeriod = 2.0f * kPi / 3.0f;
    constexpr float elasticInOutPeriod = 2.0f * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return 1.0f - Power(1.0f - t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return 1.0f - Power(1.0f - t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return 1.0f - Power(1.0f - t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return 1.0f - Power(1.0f - t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // Approaches 2^-10, about 0.001, as t nears 0, so the pinned start in Evaluate hides a
            // tiny step.
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            // The root stays real only because t does not exceed 1.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - Power(t - 1.0f, 2));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - Power(2.0f * t, 2))) * 0.5f
                            : (std::sqrt(1.0f - Power(-2.0f * t + 2.0f, 2)) + 1.0f) * 0.5f;
        case Ease::InBack:
            return (kBack + 1.0f) * Power(t, 3) - kBack * Power(t, 2);
        case Ease::OutBack:
            return 1.0f + (kBack + 1.0f) * Power(t - 1.0f, 3) + kBack * Power(t - 1.0f, 2);
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            // With u running from 0 to 2, the first half is a back curve on u and the second its
            // mirror on u - 2; at u = 1 both give 0.5.
            return t < 0.5f ? u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f
                            : ((u - 2.0f) * (u - 2.0f) * ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * elasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * elasticPeriod) + 1.0f;
        case Ease::InOutElastic: {
            // The phase makes the wave -1 at t = 0.5, where the argument is -1.125 * 2 * pi / 4.5
            // = -pi / 2, so both halves give 0.5 there.
            const float wave = std::sin((20.0f * t - 11.125f) * elasticInOutPeriod);
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * wave) * 0.5f
                            : std::exp2(-20.0f * t + 10.0f) * wave * 0.5f + 1.0f;
        }
        case Ease::InBounce:
            // Time and value are both reversed, which turns the out curve into the in curve.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

// Folds ASCII letters only, so matching does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Several curves (expo, elastic) do not reach their ends exactly in floats, and a tween's
    // last step must land on its target, so the ends are pinned; NaN counts as the start.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsIgnoringCase(kNames[i], name)) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
