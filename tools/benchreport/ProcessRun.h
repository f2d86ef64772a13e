#pragma once

#include <string>
#include <vector>

namespace benchreport {

/// What one run of a program did, measured from outside: wall time from just before it was
/// started to just after it was reaped, its peak resident memory as the kernel accounts it, what
/// it printed, and when a marker line first appeared on its error stream.
struct ProcessRun {
    bool started = false;
    int exitCode = -1;  ///< the exit status, or 128 + the signal that ended it
    double wallMs = 0.0;
    double peakMiB = 0.0;    ///< ru_maxrss of the child
    double markerMs = -1.0;  ///< when the marker line appeared, -1 if it never did
    std::string out;         ///< everything it wrote on stdout
    std::string err;         ///< everything it wrote on stderr
};

/// Runs `argv` (argv[0] looked up on PATH) with stdin empty, both output streams captured, and an
/// optional extra environment variable ("NAME=value", empty for none).
[[nodiscard]] ProcessRun RunProcess(const std::vector<std::string>& argv, const std::string& marker,
                                    const std::string& extraEnv = {});

/// The median of some values (the mean of the middle two for an even count); 0 for none.
[[nodiscard]] double Median(std::vector<double> values);

}  // namespace benchreport
