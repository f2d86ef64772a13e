#include "server/AnswerCache.h"

#include <zlib.h>

#include <mutex>

#include "server/ContentNegotiation.h"

namespace levelshare {

namespace {

using Clock = std::chrono::steady_clock;

// Smaller answers go out as they are: their gzip copy would save less than its header costs.
constexpr std::size_t kGzipFromBytes = 512;

// The gzip form of bytes, or "" when zlib fails.
std::string Gzipped(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

}  // namespace

struct AnswerCache::Entry {
    std::string body;
    std::string type;
    std::string etag;
    Clock::time_point made;
    // Made by the first request that accepts it.
    mutable std::once_flag gzipOnce;
    mutable std::string gzip;
    mutable std::string gzipEtag;

    const std::string* Gzip() const {
        if (body.size() < kGzipFromBytes) return nullptr;
        std::call_once(gzipOnce, [this] {
            gzip = Gzipped(body);
            // A tag of its own: the two forms are different bytes.
            if (!gzip.empty()) gzipEtag = etag.substr(0, etag.size() - 1) + "-gz\"";
        });
        return gzip.empty() ? nullptr : &gzip;
    }
};

AnswerCache::AnswerCache(std::chrono::milliseconds maxAge, std::size_t maxEntries)
    : maxAge_(maxAge), maxEntries_(maxEntries) {}

bool AnswerCache::Answer(const HttpRequest& request, HttpResponse& response) const {
    if (request.method != "GET" || maxAge_.count() <= 0) return false;
    std::shared_ptr<const Entry> entry;
    {
        std::shared_lock lock(mutex_);
        const auto found = entries_.find(request.target);
        if (found == entries_.end()) return false;
        entry = found->second;
    }
    if (Clock::now() - entry->made >= maxAge_) return false;
    Send(entry, request, response);
    return true;
}

uint64_t AnswerCache::Generation() const {
    std::shared_lock lock(mutex_);
    return generation_;
}

void AnswerCache::Keep(uint64_t generation, const HttpRequest& request, HttpResponse& response) {
    if (request.method != "GET" || response.status != 200) return;
    auto entry = std::make_shared<Entry>();
    entry->body = std::string(response.Body());
    entry->type = response.Header("Content-Type");
    entry->etag = EntityTag(entry->body);
    entry->made = Clock::now();
    if (maxAge_.count() > 0) {
        std::unique_lock lock(mutex_);
        if (generation == generation_) {
            // Targets are the client's to choose: past the bound the cache starts again rather than grow.
            if (entries_.size() >= maxEntries_) entries_.clear();
            entries_.insert_or_assign(request.target, entry);
        }
    }
    Send(entry, request, response);
}

void AnswerCache::Invalidate() {
    std::unique_lock lock(mutex_);
    ++generation_;
    entries_.clear();
}

void AnswerCache::Send(const std::shared_ptr<const Entry>& entry, const HttpRequest& request, HttpResponse& response) {
    const std::string* gzip = nullptr;
    const std::string accepted = request.Header("Accept-Encoding");
    if (!accepted.empty() && entry->body.size() >= kGzipFromBytes &&
        ChooseCoding(accepted, false, true) == ContentCoding::Gzip) {
        gzip = entry->Gzip();
    }
    const std::string& etag = gzip ? entry->gzipEtag : entry->etag;
    response.RemoveHeader("Content-Encoding");
    if (gzip) response.SetHeader("Content-Encoding", "gzip");
    if (entry->body.size() >= kGzipFromBytes) response.SetHeader("Vary", "Accept-Encoding");
    // Clients may keep the answer but must ask whether it still holds: a write can change it at any time.
    response.SetHeader("Cache-Control", "no-cache");
    response.SetHeader("ETag", etag);
    if (request.HasHeader("If-None-Match") && NoneMatchHits(request.Header("If-None-Match"), etag)) {
        response.status = 304;
        response.SetContent({}, entry->type);
        return;
    }
    response.status = 200;
    const std::string& bytes = gzip ? *gzip : entry->body;
    response.SetShared(entry, bytes, entry->type);
}

}  // namespace levelshare
