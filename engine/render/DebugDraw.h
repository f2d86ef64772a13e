#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Debug outlines in world space: queued by code, drawn over the next rendered frame only
/// while switched on, then dropped. Off by default, so release play pays nothing.
class DebugDraw {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };

    /// Switches the outlines on or off.
    static void SetEnabled(bool enabled) { enabled_ = enabled; }
    /// Whether outlines are drawn.
    [[nodiscard]] static bool Enabled() { return enabled_; }
    /// Queues one line for the next frame (ignored while switched off).
    static void AddLine(Vector3 from, Vector3 to, Color color) {
        if (enabled_) lines_.push_back({from, to, color});
    }
    /// The queued lines.
    [[nodiscard]] static const std::vector<Line>& Lines() { return lines_; }
    /// Drops the queued lines.
    static void Clear() { lines_.clear(); }

private:
    // Per thread, as the scenes they outline.
    static inline constinit thread_local bool enabled_ = false;
    static inline thread_local std::vector<Line> lines_;
};

}  // namespace engine
