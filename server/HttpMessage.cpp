/*
 * Holds the header and body handling shared by requests and responses, plus percent-decoding.
 * Header lookups go through FindHeader and compare names by SameHeaderName, so they all ignore
 * case alike. A response's body has two sources, and each setter clears the other one because
 * Body() picks by whether an owner is held.
 */
#include "server/HttpMessage.h"

#include <algorithm>

namespace levelshare {

namespace {

char Lower(char c) {
    // Folds ASCII letters only, so the result doesn't depend on the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <typename Headers>
auto FindHeader(Headers& headers, std::string_view name) {
    return std::find_if(headers.begin(), headers.end(),
                        [name](const auto& header) { return SameHeaderName(header.first, name); });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside text: "%41" becomes "A", while "%4" and "%zz" pass through
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Skips the digits just used, so decoded output isn't decoded again: "%2541" gives
            // "%41", not "A".
            i += 2;
        } else {
            decoded += text[i] == '+' && plusIsSpace ? ' ' : text[i];
        }
    }
    return decoded;
}

bool SameHeaderName(std::string_view a, std::string_view b) {
    // The size check comes first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool HttpRequest::HasHeader(std::string_view name) const {
    return FindHeader(headers, name) != headers.end();
}

std::string HttpRequest::Header(std::string_view name) const {
    const auto found = FindHeader(headers, name);
    return found == headers.end() ? std::string() : found->second;
}

void HttpResponse::SetHeader(std::string_view name, std::string value) {
    // Drops every header of that name, so exactly one remains, now last in the list.
    RemoveHeader(name);
    headers.emplace_back(std::string(name), std::move(value));
}

void HttpResponse::RemoveHeader(std::string_view name) {
    std::erase_if(headers, [name](const auto& header) { return SameHeaderName(header.first, name); });
}

bool HttpResponse::HasHeader(std::string_view name) const {
    return FindHeader(headers, name) != headers.end();
}

std::string HttpResponse::Header(std::string_view name) const {
    const auto found = FindHeader(headers, name);
    return found == headers.end() ? std::string() : found->second;
}

void HttpResponse::SetContent(std::string content, std::string_view contentType) {
    // While owner_ is set, Body() returns the shared bytes and would hide the new content.
    owner_.reset();
    shared_ = {};
    body = std::move(content);
    SetHeader("Content-Type", std::string(contentType));
}

void HttpResponse::SetShared(std::shared_ptr<const void> owner, std::string_view bytes, std::string_view contentType) {
    body.clear();
    // owner must not be null, even for static bytes: without one, Body() falls back to the body
    // just cleared.
    owner_ = std::move(owner);
    shared_ = bytes;
    SetHeader("Content-Type", std::string(contentType));
}

}  // namespace levelshare
