#include "engine/core/Object.h"

namespace engine {

/// The calling thread's slots: generations[0] stays unused, so a default handle never reads as alive.
struct HandleRegistry::Table {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeSlots;

    /// Points the view at the generations after they grew.
    void Publish() { view_ = {generations.data(), static_cast<uint32_t>(generations.size())}; }

    // An object that outlives its thread's table (freed by a static destructor at exit) reads as dead and
    // releases nothing: the view is left empty.
    ~Table() { view_ = {}; }
};

HandleRegistry::Table& HandleRegistry::ThisThreadsTable() {
    thread_local Table table;
    return table;
}

HandleId HandleRegistry::Acquire() {
    Table& t = ThisThreadsTable();
    if (!t.freeSlots.empty()) {
        const uint32_t slot = t.freeSlots.back();
        t.freeSlots.pop_back();
        return {slot, t.generations[slot]};
    }
    if (t.generations.empty()) t.generations.push_back(0);
    t.generations.push_back(1);
    t.Publish();
    return {static_cast<uint32_t>(t.generations.size() - 1), 1};
}

void HandleRegistry::Release(HandleId id) {
    if (!IsAlive(id)) return;
    Table& t = ThisThreadsTable();
    ++t.generations[id.slot];
    t.freeSlots.push_back(id.slot);
}

}  // namespace engine
