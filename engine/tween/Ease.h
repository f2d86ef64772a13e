#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// The shape of a tween's progress over time (the classic Penner set).
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Number of eases in the enum (for tables over all of them).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Eased progress for time fraction t (clamped to [0, 1]); exactly 0 at 0 and exactly 1 at 1.
[[nodiscard]] float Evaluate(Ease ease, float t);
/// The ease's name as written in content files ("OutQuad"); empty for an out-of-range value.
[[nodiscard]] std::string_view EaseName(Ease ease);
/// The ease with this name, ignoring letter case; empty when no ease has it.
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
