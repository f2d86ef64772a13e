#include "engine/log/Log.h"

#include <array>
#include <ctime>
#include <mutex>
#include <utility>

namespace engine::log {

namespace detail {
// The game is quiet for a player; the page's console is a developer's view, and the server's program
// sets its own level.
#ifdef __EMSCRIPTEN__
std::atomic<Level> threshold{Level::Info};
#else
std::atomic<Level> threshold{Level::Warn};
#endif
}  // namespace detail

namespace {

constexpr std::array<std::string_view, 6> kNames{"trace", "debug", "info", "warn", "error", "off"};

// The page's console stamps each line itself.
#ifdef __EMSCRIPTEN__
std::atomic<bool> timestamps{false};
#else
std::atomic<bool> timestamps{true};
#endif

struct Output {
    std::mutex mutex;
    Sink sink;
};

Output& TheOutput() {
    static Output output;  // built at first use, so a line logged from a static's constructor still has it
    return output;
}

void AppendTime(std::string& out, std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // Division that rounds down, so a time before 1970 still has milliseconds in 0..999.
    const long long seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    const int n =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", utc.tm_year + 1900, utc.tm_mon + 1,
                      utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms - seconds * 1000));
    if (n > 0 && static_cast<std::size_t>(n) < sizeof text) out.append(text, static_cast<std::size_t>(n));
}

}  // namespace

void SetLevel(Level level) {
    detail::threshold.store(level, std::memory_order_relaxed);
}

Level GetLevel() {
    return detail::threshold.load(std::memory_order_relaxed);
}

std::optional<Level> ParseLevel(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Level>(i);
    }
    return std::nullopt;
}

std::string_view LevelName(Level level) {
    const auto index = static_cast<std::size_t>(level);
    return index < kNames.size() ? kNames[index] : "?";
}

bool SetTimestamps(bool on) {
    return timestamps.exchange(on, std::memory_order_relaxed);
}

Sink SetSink(Sink sink) {
    Output& output = TheOutput();
    const std::lock_guard lock(output.mutex);
    return std::exchange(output.sink, std::move(sink));
}

std::string FormatLine(Level level, std::string_view tag, std::string_view message,
                       std::optional<std::chrono::system_clock::time_point> when) {
    std::string line;
    line.reserve(32 + tag.size() + message.size());
    if (when) AppendTime(line, *when);
    line += LevelName(level);
    line += ' ';
    line += tag;
    line += ": ";
    line += message;
    return line;
}

void Write(Level level, std::string_view tag, std::string_view message) {
    if (!Enabled(level)) return;
    std::optional<std::chrono::system_clock::time_point> when;
    if (timestamps.load(std::memory_order_relaxed)) when = std::chrono::system_clock::now();
    WriteFormatted(level, FormatLine(level, tag, message, when));
}

void WriteFormatted(Level level, std::string line) {
    if (!Enabled(level)) return;
    Output& output = TheOutput();
    const std::lock_guard lock(output.mutex);
    if (output.sink) {
        output.sink(level, line);
        return;
    }
    line += '\n';
    // One write of the whole line: the server's threads never cut into each other's lines.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace engine::log
