#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace levelshare {

/// How much the server says on standard error, from the most to nothing.
enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

/// The server's log: one line per call on standard error, each line written in one piece so lines from the
/// request threads never interleave. Lines below the process's level are dropped before they are formatted.
class ServerLog {
public:
    /// The level named by text (trace, debug, info, warn, error, off); nothing for another word.
    [[nodiscard]] static std::optional<LogLevel> ParseLevel(std::string_view text);
    /// The names ParseLevel takes, for messages: "trace, debug, info, warn, error, off".
    [[nodiscard]] static std::string LevelNames();
    /// Sets the least level that is written (default Info).
    static void SetLevel(LogLevel level);
    /// Whether a line of this level would be written.
    [[nodiscard]] static bool Enabled(LogLevel level);
    /// Writes line (without a newline) when its level is enabled.
    static void Write(LogLevel level, std::string_view line);
};

}  // namespace levelshare
