#pragma once

#include <string>
#include <string_view>

namespace game {

/// One steering press or lift of a recorded input trace.
struct TraceEvent {
    int frame = 0;       ///< frames after the start (the first frame in play is 1)
    std::string button;  ///< "left" or "right"
    bool down = true;    ///< press or lift
};

/// The finger that works a steering button in a trace (one per thumb, as on a phone: 1 for
/// "left", 2 for "right"), so a lift of one button and a press of the other land in one frame.
[[nodiscard]] constexpr int TraceFinger(std::string_view button) {
    return button == "left" ? 1 : 2;
}

}  // namespace game
