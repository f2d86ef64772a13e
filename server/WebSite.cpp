/*
 * Answers GET and HEAD from a set of files held in memory. Answer turns the request's target into
 * a file name, takes the current set, chooses the plain, brotli or gzip copy, and sends it or
 * confirms the client's own copy with 304. Load puts a new set in place under mutex_, while
 * answers already under way keep the one they took.
 */
#include "server/WebSite.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "server/ContentNegotiation.h"

namespace levelshare {

namespace {

void AnswerText(HttpResponse& response, int status, const std::string& text) {
    response.status = status;
    response.SetContent(text + "\n", "text/plain; charset=utf-8");
}

// One path segment, its %XX escapes decoded; nothing when an escape is malformed or the segment could mean
// anything but a plain name.
std::optional<std::string> DecodedSegment(std::string_view raw) {
    std::string decoded;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '%') {
            unsigned value = 0;
            const char* digits = raw.data() + i + 1;
            // Both digits must lie inside the segment: "%4" has size 2, and 0 + 2 >= 2 refuses it.
            if (i + 2 >= raw.size()) return std::nullopt;
            const auto [end, ec] = std::from_chars(digits, digits + 2, value, 16);
            // from_chars succeeds on "%4g" after one digit, so the end must be compared too.
            if (ec != std::errc() || end != digits + 2) return std::nullopt;
            c = static_cast<char>(value);
            i += 2;
        }
        // Tested after decoding, so "%2F" cannot bring in another folder. The cast keeps bytes
        // from 0x80 up, as in UTF-8 names, from counting as negative and so as control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        decoded += c;
    }
    if (decoded == "." || decoded == "..") return std::nullopt;
    return decoded;
}

}  // namespace

// The folder is read before the lock is taken, so answers wait only for the pointer to change. A
// failed load leaves the earlier set in use.
bool WebSite::Load(std::string& error) {
    auto files = WebFiles::Load(dir_, error);
    if (!files) return false;
    std::lock_guard lock(mutex_);
    files_ = std::move(files);
    return true;
}

std::shared_ptr<const WebFiles> WebSite::Files() const {
    std::lock_guard lock(mutex_);
    return files_;
}

// "/icons/a%20b.png?v=2" gives "icons/a b.png", "/" gives "index.html" and "/dir/" gives
// "dir/index.html". "//x" gives nothing.
std::optional<std::string> WebSite::FileName(std::string_view target) {
    target = target.substr(0, target.find('?'));
    if (!target.starts_with('/')) return std::nullopt;
    target.remove_prefix(1);
    std::string name;
    while (true) {
        const std::size_t slash = target.find('/');
        const std::string_view raw = target.substr(0, slash);
        if (raw.empty()) {
            // Only the last segment may be empty: "/" and "/dir/" ask for an index.
            if (slash != std::string_view::npos) return std::nullopt;
            return name + "index.html";
        }
        const auto segment = DecodedSegment(raw);
        if (!segment) return std::nullopt;
        name += *segment;
        // Must return before the prefix is removed: npos + 1 wraps to 0, and the loop would read
        // the same segment again without end.
        if (slash == std::string_view::npos) return name;
        name += '/';
        target.remove_prefix(slash + 1);
    }
}

std::string_view WebSite::ContentType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes = {{
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".gz", "application/gzip"},
    }};
    const std::size_t dot = name.rfind('.');
    // A dot counts only in the last segment, so "v1.2/readme" has no extension and gets the
    // fallback type.
    if (dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos) {
        std::string extension(name.substr(dot));
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& [known, type] : kTypes) {
            if (extension == known) return type;
        }
    }
    return "application/octet-stream";
}

void WebSite::Answer(const HttpRequest& request, HttpResponse& response) const {
    if (request.method != "GET" && request.method != "HEAD") {
        response.SetHeader("Allow", "GET, HEAD");
        AnswerText(response, 405, "only GET and HEAD are served here; the API's paths end in .json");
        return;
    }
    const auto name = FileName(request.target);
    if (!name) {
        AnswerText(response, 400, "not a file path");
        return;
    }
    // Held to the end of the answer, so the plain and compressed copies come from one set and
    // their pointers stay valid during a reload. Before the first successful Load there is no set,
    // and every name is answered with 404.
    const std::shared_ptr<const WebFiles> files = Files();
    const WebFiles::File* plain = files ? files->Find(*name) : nullptr;
    if (!plain) {
        AnswerText(response, 404, "not found");
        return;
    }
    // The compressed copies are looked up only once the plain file is found; "app.js.gz" alone
    // does not make "app.js" available.
    const WebFiles::File* brotli = files->Find(*name + ".br");
    const WebFiles::File* gzip = files->Find(*name + ".gz");
    const ContentCoding coding = ChooseCoding(request.Header("Accept-Encoding"), brotli, gzip);
    const WebFiles::File* sent = plain;
    if (coding == ContentCoding::Brotli) {
        sent = brotli;
        response.SetHeader("Content-Encoding", "br");
    } else if (coding == ContentCoding::Gzip) {
        sent = gzip;
        response.SetHeader("Content-Encoding", "gzip");
    }
    // Set even when the plain copy is sent, because a cache must not give that copy's answer to
    // clients that would have got another.
    if (brotli || gzip) response.SetHeader("Vary", "Accept-Encoding");
    response.SetHeader("Cache-Control", "no-cache");
    // The tag is that of the copy sent, so the codings of one file are told apart. It is set
    // before the 304 branch, so that answer carries it too.
    response.SetHeader("ETag", sent->etag);
    if (request.HasHeader("If-None-Match") && NoneMatchHits(request.Header("If-None-Match"), sent->etag)) {
        response.status = 304;
        return;
    }
    // Files go out whole: a Range cut without checking If-Range against the ETag could join two builds in a
    // download resumed across a rebuild.
    response.SetHeader("Accept-Ranges", "none");
    response.status = 200;
    // Taken from the name asked for: "app.js" stays text/javascript when its gzip copy is sent.
    const std::string type(ContentType(*name));
    // Sent from the loaded copy, which the answer keeps alive even if the folder is loaded anew meanwhile.
    response.SetShared(files, sent->bytes, type);
}

}  // namespace levelshare
