/*
 * Turns one answered request into one line of text for the access log. Line puts the fields in a
 * fixed order and takes the instant from UtcTime and the target from ShownTarget. Client text that
 * is shown passes through AppendEscaped first, so a space in the line separates fields and is
 * never part of one. No state is kept between calls.
 */
#include "server/AccessLog.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace levelshare {

namespace {

// Printable ASCII other than the space is kept, the rest is %XX: no target can break the line or pass for another
// field. A percent sign is kept as sent: in a target it already is an escape.
void AppendEscaped(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Plain char may be signed: without the cast the byte 0xC3 could be negative and index
        // outside kHex. As unsigned it gives %C3.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
}

// The name is compared as sent, undecoded, so a percent-escaped spelling of orderBy does not match
// and its value is hidden.
bool IsApiParameter(std::string_view name) {
    return name == "orderBy" || name == "limitToFirst";
}

}  // namespace

std::string AccessLog::ShownTarget(std::string_view target) {
    std::string shown;
    const std::size_t question = target.find('?');
    AppendEscaped(shown, target.substr(0, question));
    if (question != std::string_view::npos) {
        shown += '?';
        std::string_view query = target.substr(question + 1);
        bool first = true;
        while (true) {
            const std::string_view pair = query.substr(0, query.find('&'));
            if (!first) shown += '&';
            first = false;
            const std::size_t equals = pair.find('=');
            const std::string_view name = pair.substr(0, equals);
            AppendEscaped(shown, name);
            if (equals != std::string_view::npos) {
                shown += '=';
                if (IsApiParameter(name)) {
                    AppendEscaped(shown, pair.substr(equals + 1));
                } else {
                    shown += "***";
                }
            }
            // The last pair has no '&' after it, so it is as long as what is left. Testing this
            // after the pair is written keeps a trailing '&': "a=1&" is shown as "a=***&".
            if (pair.size() >= query.size()) break;
            query.remove_prefix(pair.size() + 1);
        }
    }
    // The length is counted after escaping and masking, so the longest result is kMaxTargetChars
    // plus the three dots.
    if (shown.size() > kMaxTargetChars) {
        shown.resize(kMaxTargetChars);
        shown += "...";
    }
    return shown;
}

std::string AccessLog::UtcTime(std::chrono::system_clock::time_point time) {
    // floor rounds towards the past even before 1970, which keeps rest within 0 to 999: one
    // millisecond before the epoch is second -1 and .999.
    const auto whole = std::chrono::floor<std::chrono::seconds>(time);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    const auto rest = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(time - whole).count());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 40> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
    std::array<char, 8> fraction{};
    std::snprintf(fraction.data(), fraction.size(), ".%03dZ", rest);
    return std::string(text.data(), length) + fraction.data();
}

std::string AccessLog::Line(const AccessEntry& entry) {
    std::string line = UtcTime(entry.time);
    line += ' ';
    // A missing method or target becomes "-", so the number of fields stays the same.
    if (entry.method.empty()) {
        line += '-';
    } else {
        AppendEscaped(line, entry.method.substr(0, 16));
    }
    line += ' ';
    line += entry.target.empty() ? std::string("-") : ShownTarget(entry.target);
    line += ' ' + std::to_string(entry.status) + ' ' + std::to_string(entry.bytesSent) + "B ";
    line += entry.micros < 0 ? std::string("-") : std::to_string(entry.micros);
    line += "us";
    return line;
}

}  // namespace levelshare
