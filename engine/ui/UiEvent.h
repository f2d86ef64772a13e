#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one listener of a UiEvent, for removing it later.
using ListenerId = uint32_t;

/// A list of callbacks a widget fires (a click, a value change). Listeners may add or remove
/// listeners while the event runs: additions wait until it has finished, removals take effect at once.
template <class... Args>
class UiEvent {
public:
    /// A callback.
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the id removes it again.
    ListenerId AddListener(Listener listener) {
        const ListenerId id = nextId_++;
        (invoking_ > 0 ? pending_ : entries_).push_back({id, std::move(listener), false});
        return id;
    }
    /// Removes one listener (unknown ids are ignored).
    void RemoveListener(ListenerId id) {
        for (Entry& e : entries_) {
            if (e.id == id) e.removed = true;
        }
        std::erase_if(pending_, [id](const Entry& e) { return e.id == id; });
        Compact();
    }
    /// Removes every listener.
    void RemoveAllListeners() {
        for (Entry& e : entries_) e.removed = true;
        pending_.clear();
        Compact();
    }
    /// Calls every listener in the order they were added.
    void Invoke(Args... args) {
        ++invoking_;
        // Indexing, not iterators: entries_ does not grow while invoking, but a listener may mark others removed.
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].removed && entries_[i].fn) entries_[i].fn(args...);
        }
        --invoking_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool removed;
    };

    void Compact() {
        if (invoking_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        for (Entry& e : pending_) entries_.push_back(std::move(e));
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace engine
