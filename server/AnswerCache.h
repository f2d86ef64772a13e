#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "server/HttpMessage.h"

namespace levelshare {

/// The answers of the API's reads (GETs), kept as the bytes to send, with an ETag (a 304 for a client that has
/// them) and a gzip copy made the first time a client accepts it. Every write that succeeds through this process
/// empties it; an answer is also dropped once older than maxAge, which bounds how long a write through another
/// process sharing the database goes unseen. Thread-safe.
class AnswerCache {
public:
    /// maxAge 0 keeps nothing (answers still get their ETag and gzip copy); maxEntries bounds the memory held.
    explicit AnswerCache(std::chrono::milliseconds maxAge, std::size_t maxEntries = 4096);

    /// Answers request (a GET) from the cache; false when it holds no fresh answer for its target.
    [[nodiscard]] bool Answer(const HttpRequest& request, HttpResponse& response) const;
    /// Taken before a read is made, so that an answer read before a write is never kept after it.
    [[nodiscard]] uint64_t Generation() const;
    /// Keeps a 200 answer of request read at generation, and sends it as Answer would (gzip, ETag, 304). Other
    /// answers are left as they are.
    void Keep(uint64_t generation, const HttpRequest& request, HttpResponse& response);
    /// Forgets every answer: called after a write that succeeded.
    void Invalidate();

private:
    struct Entry;
    static void Send(const std::shared_ptr<const Entry>& entry, const HttpRequest& request, HttpResponse& response);

    std::chrono::milliseconds maxAge_;
    std::size_t maxEntries_;
    mutable std::shared_mutex mutex_;
    uint64_t generation_ = 0;
    std::unordered_map<std::string, std::shared_ptr<const Entry>> entries_;
};

}  // namespace levelshare
