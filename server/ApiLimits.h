#pragma once

namespace levelshare {

/// How much one sender may ask of the server. Each limit of 0 turns it off.
struct ApiLimits {
    /// Writes per minute of one device (its signed secret); a burst of a minute's worth is allowed.
    int writesPerMinute = 60;
    /// Daily runs per minute of one device: each is played on the real game before it counts.
    int dailyRunsPerMinute = 6;
    /// Requests per minute of one address, reads and writes.
    int requestsPerMinute = 600;
    /// Levels one device may create.
    int levelsPerOwner = 200;
    /// Take the sender's address from the last X-Forwarded-For entry (set only behind a proxy that writes it).
    bool trustForwardedFor = false;
};

}  // namespace levelshare
