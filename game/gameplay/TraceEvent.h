#pragma once

#include <string>

namespace game {

/// One steering press or lift of a recorded input trace.
struct TraceEvent {
    int frame = 0;       ///< frames after the start (the first frame in play is 1)
    std::string button;  ///< "left" or "right"
    bool down = true;    ///< press or lift
};

}  // namespace game
