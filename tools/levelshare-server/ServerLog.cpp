#include "tools/levelshare-server/ServerLog.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace levelshare {

namespace {

constexpr std::array<std::string_view, 6> kNames = {"trace", "debug", "info", "warn", "error", "off"};

std::atomic<int> gLevel{static_cast<int>(LogLevel::Info)};

}  // namespace

std::optional<LogLevel> ServerLog::ParseLevel(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (text == kNames[i]) return static_cast<LogLevel>(i);
    }
    return std::nullopt;
}

std::string ServerLog::LevelNames() {
    std::string names;
    for (std::string_view name : kNames) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

void ServerLog::SetLevel(LogLevel level) {
    gLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

bool ServerLog::Enabled(LogLevel level) {
    return level != LogLevel::Off && static_cast<int>(level) >= gLevel.load(std::memory_order_relaxed);
}

void ServerLog::Write(LogLevel level, std::string_view line) {
    if (!Enabled(level)) return;
    // One write(2) per line: the request threads' lines never interleave, and nothing waits on a stream's lock.
    std::string whole(line);
    whole += '\n';
    std::string_view rest = whole;
    while (!rest.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // a closed or full standard error loses the line, never the request
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace levelshare
