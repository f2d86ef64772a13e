#pragma once

#include <atomic>
#include <charconv>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

/// The one log of every program (game, level-share server, tools): levelled lines on standard error.
/// A call below the level costs one relaxed atomic load: its arguments are not formatted and nothing
/// is allocated. A line is "<UTC time> <level> <tag>: <message>", written whole, so lines from
/// several threads never interleave. The level starts at warn (a player's terminal stays quiet;
/// info in the browser, whose console only a developer opens); each program may set its own.
namespace engine::log {

/// How much a line matters; Off is a level only to set, never to write at.
enum class Level : std::uint8_t { Trace, Debug, Info, Warn, Error, Off };

/// Sets the lowest level that is written.
void SetLevel(Level level);

/// The lowest level that is written.
[[nodiscard]] Level GetLevel();

/// The level of a name ("trace", "debug", "info", "warn", "error", "off"), or nothing.
[[nodiscard]] std::optional<Level> ParseLevel(std::string_view name);

/// The name of a level, as ParseLevel reads it.
[[nodiscard]] std::string_view LevelName(Level level);

/// Whether lines start with their UTC time (on by default, but in the browser, whose console has its own); returns
/// the setting it replaced.
bool SetTimestamps(bool on);

/// Receives each written line (without its newline); an empty sink writes to standard error.
using Sink = std::function<void(Level level, std::string_view line)>;

/// Replaces where lines go (tests capture them); returns the sink it replaced.
Sink SetSink(Sink sink);

/// The text of a line; when is left out where timestamps are off.
[[nodiscard]] std::string FormatLine(Level level, std::string_view tag, std::string_view message,
                                     std::optional<std::chrono::system_clock::time_point> when);

/// Writes message as a line of this level and tag (after the time, where timestamps are on), if its level is on.
void Write(Level level, std::string_view tag, std::string_view message);

/// Writes a line in a fixed form of its caller's (an access log's, which starts with its own time), if its level
/// is on: no time, level or tag is added.
void WriteFormatted(Level level, std::string line);

namespace detail {
extern std::atomic<Level> threshold;

template <typename T>
void Append(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        out += value;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        // An enum is written as its number, as a stream writes it.
        using Number = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, static_cast<typename Number::type>(value)).ptr;
        out.append(text, end);
    } else if constexpr (std::is_floating_point_v<T>) {
        // The browser's standard library has no floating-point to_chars.
        char text[32];
        const int n = std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        if (n > 0)
            out.append(text, static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1);
    } else {
        std::ostringstream stream;
        stream << value;
        out += stream.str();
    }
}
}  // namespace detail

/// Whether a line at level is written now.
[[nodiscard]] inline bool Enabled(Level level) {
    return level != Level::Off && level >= detail::threshold.load(std::memory_order_relaxed);
}

/// Writes the arguments one after another as the message of a line, if its level is on.
template <typename... Args>
void Emit(Level level, std::string_view tag, const Args&... args) {
    if (!Enabled(level)) return;
    std::string message;
    (detail::Append(message, args), ...);
    Write(level, tag, message);
}

/// A line at trace level: the steps of a routine, for following it closely.
template <typename... Args>
void Trace(std::string_view tag, const Args&... args) {
    Emit(Level::Trace, tag, args...);
}
/// A line at debug level: what a developer looks at.
template <typename... Args>
void Debug(std::string_view tag, const Args&... args) {
    Emit(Level::Debug, tag, args...);
}
/// A line at info level: the routine events of a run.
template <typename... Args>
void Info(std::string_view tag, const Args&... args) {
    Emit(Level::Info, tag, args...);
}
/// A line at warn level: something went wrong and was worked around.
template <typename... Args>
void Warn(std::string_view tag, const Args&... args) {
    Emit(Level::Warn, tag, args...);
}
/// A line at error level: something failed.
template <typename... Args>
void Error(std::string_view tag, const Args&... args) {
    Emit(Level::Error, tag, args...);
}

}  // namespace engine::log
