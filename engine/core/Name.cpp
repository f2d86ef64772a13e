#include "engine/core/Name.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <ostream>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

/// Every name text seen, numbered in order of first use, shared by all threads (a name made on one
/// thread means the same on every other). Texts live in chunks that never move, so Text() reads
/// them without a lock; interning takes the lock.
class NameTable {
public:
    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunks = 4096;  // room for four million names

    NameTable() { Store(std::string()); }

    [[nodiscard]] uint32_t Intern(std::string_view text) {
        const std::lock_guard lock(mutex_);
        if (const auto found = ids_.find(text); found != ids_.end()) return found->second;
        return Store(text);
    }

    [[nodiscard]] uint32_t Find(std::string_view text) {
        const std::lock_guard lock(mutex_);
        const auto found = ids_.find(text);
        return found != ids_.end() ? found->second : 0;
    }

    [[nodiscard]] const std::string& Text(uint32_t id) const {
        return chunks_[id >> kChunkBits].load(std::memory_order_acquire)[id & (kChunkSize - 1)];
    }

private:
    // Under the lock (or in the constructor).
    uint32_t Store(std::string_view text) {
        const uint32_t id = count_++;
        const uint32_t chunk = id >> kChunkBits;
        if (chunk >= kChunks) std::abort();  // millions of distinct names: a fault, not a game
        if (chunk >= owned_.size()) {
            owned_.push_back(std::make_unique<std::string[]>(kChunkSize));
            chunks_[chunk].store(owned_.back().get(), std::memory_order_release);
        }
        std::string& stored = owned_[chunk][id & (kChunkSize - 1)];
        stored = text;
        ids_.emplace(stored, id);
        return id;
    }

    std::mutex mutex_;
    std::unordered_map<std::string_view, uint32_t> ids_;
    std::vector<std::unique_ptr<std::string[]>> owned_;
    std::atomic<std::string*> chunks_[kChunks]{};
    uint32_t count_ = 0;
};

NameTable& Table() {
    static NameTable table;
    return table;
}

}  // namespace

Name::Name(std::string_view text) {
    if (text.empty()) return;
    id_ = Table().Intern(text);
}

Name Name::Lookup(std::string_view text) {
    Name name;
    if (!text.empty()) name.id_ = Table().Find(text);
    return name;
}

const std::string& Name::Text() const {
    return Table().Text(id_);
}

std::ostream& operator<<(std::ostream& out, Name name) {
    return out << name.Text();
}

}  // namespace engine
