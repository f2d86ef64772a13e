#include "server/ContentNegotiation.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace levelshare {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A qvalue in thousandths: "0", "0.5", "1", "1.000" (at most three decimals, never above 1); nothing otherwise.
std::optional<int> ParseQuality(std::string_view text) {
    if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
    int value = (text[0] - '0') * 1000;
    if (text.size() == 1) return value;
    if (text[1] != '.' || text.size() > 5) return std::nullopt;
    int scale = 100;
    for (const char digit : text.substr(2)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value += (digit - '0') * scale;
        scale /= 10;
    }
    return value <= 1000 ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

ContentCoding ChooseCoding(std::string_view acceptEncoding, bool brotliAvailable, bool gzipAvailable) {
    // Thousandths each coding was given, -1 where the field does not name it.
    int brotli = -1;
    int gzip = -1;
    int identity = -1;
    int any = -1;
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        std::string_view element = acceptEncoding.substr(0, comma);
        acceptEncoding.remove_prefix(comma == std::string_view::npos ? acceptEncoding.size() : comma + 1);
        const std::size_t semicolon = element.find(';');
        const std::string_view coding = Trimmed(element.substr(0, semicolon));
        if (coding.empty()) continue;
        int quality = 1000;
        if (semicolon != std::string_view::npos) {
            const std::string_view parameter = Trimmed(element.substr(semicolon + 1));
            const std::size_t equals = parameter.find('=');
            const bool isQ =
                equals != std::string_view::npos && EqualsIgnoringCase(Trimmed(parameter.substr(0, equals)), "q");
            const auto parsed = isQ ? ParseQuality(Trimmed(parameter.substr(equals + 1))) : std::nullopt;
            // A weight that cannot be read is taken as a refusal: sending a coding the client may not decode is
            // worse than sending more bytes.
            quality = parsed.value_or(0);
        }
        if (EqualsIgnoringCase(coding, "br")) {
            brotli = quality;
        } else if (EqualsIgnoringCase(coding, "gzip") || EqualsIgnoringCase(coding, "x-gzip")) {
            gzip = quality;
        } else if (EqualsIgnoringCase(coding, "identity")) {
            identity = quality;
        } else if (coding == "*") {
            any = quality;
        }
    }
    const auto weight = [any](int named, int unnamed) { return named >= 0 ? named : (any >= 0 ? any : unnamed); };
    struct Candidate {
        ContentCoding coding;
        int quality;
    };
    // In order of preference at equal weight; without any Accept-Encoding only identity is acceptable.
    const std::array<Candidate, 3> candidates = {{
        {ContentCoding::Brotli, brotliAvailable ? weight(brotli, 0) : 0},
        {ContentCoding::Gzip, gzipAvailable ? weight(gzip, 0) : 0},
        {ContentCoding::Identity, weight(identity, 1)},
    }};
    Candidate best{ContentCoding::Identity, 0};
    for (const Candidate& candidate : candidates) {
        if (candidate.quality > best.quality) best = candidate;
    }
    return best.coding;
}

bool NoneMatchHits(std::string_view ifNoneMatch, std::string_view etag) {
    ifNoneMatch = Trimmed(ifNoneMatch);
    if (ifNoneMatch == "*") return true;
    const auto opaque = [](std::string_view tag) { return tag.starts_with("W/") ? tag.substr(2) : tag; };
    const std::string_view wanted = opaque(etag);
    while (!ifNoneMatch.empty()) {
        while (!ifNoneMatch.empty() &&
               (ifNoneMatch.front() == ',' || ifNoneMatch.front() == ' ' || ifNoneMatch.front() == '\t')) {
            ifNoneMatch.remove_prefix(1);
        }
        if (ifNoneMatch.starts_with("W/")) ifNoneMatch.remove_prefix(2);
        if (ifNoneMatch.empty() || ifNoneMatch.front() != '"') return false;
        const std::size_t close = ifNoneMatch.find('"', 1);
        if (close == std::string_view::npos) return false;
        const std::string_view tag = ifNoneMatch.substr(0, close + 1);
        ifNoneMatch = Trimmed(ifNoneMatch.substr(close + 1));
        // Anything but a comma after a tag makes the field malformed: then nothing matches.
        if (!ifNoneMatch.empty() && ifNoneMatch.front() != ',') return false;
        if (tag == wanted) return true;
    }
    return false;
}

// FNV-1a: enough to tell two versions of a file or an answer apart; the size goes into the tag as well.
std::string EntityTag(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    char tag[48];
    std::snprintf(tag, sizeof tag, "\"%zx-%016llx\"", bytes.size(), static_cast<unsigned long long>(hash));
    return tag;
}

}  // namespace levelshare
