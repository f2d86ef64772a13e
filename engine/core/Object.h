#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Identifies a live engine object; stale once the object is gone.
struct HandleId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const HandleId&) const = default;
};

/// The table of live objects of the calling thread: each slot's generation changes when its object dies, so a
/// stale handle can be told apart from a live one without touching the (freed) object. Every thread has a table
/// of its own (a solver or a server thread runs a whole game beside the main one), so an object is made, read
/// through handles and destroyed on one thread.
class HandleRegistry {
public:
    /// Takes a slot for a new object.
    static HandleId Acquire();
    /// Frees a slot; every handle to it reads as dead from now on.
    static void Release(HandleId id);
    /// Whether the handle still names a live object.
    [[nodiscard]] static bool IsAlive(HandleId id) {
        return id.slot != 0 && id.slot < view_.size && view_.generations[id.slot] == id.generation;
    }

private:
    /// What IsAlive reads: the thread's generations, kept by Object.cpp. A plain pair of words, so reading it
    /// costs one thread-local load and no initialisation check; a thread that made no object has none (size 0).
    struct View {
        const uint32_t* generations;
        uint32_t size;
    };
    static inline constinit thread_local View view_{};

    /// The thread's slots and free list (Object.cpp).
    struct Table;
    [[nodiscard]] static Table& ThisThreadsTable();
};

/// Base of scene objects and components: gives each one a handle for weak references.
class Object {
public:
    Object() : handle_(HandleRegistry::Acquire()) {}
    virtual ~Object() { HandleRegistry::Release(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// This object's handle.
    [[nodiscard]] HandleId Handle() const { return handle_; }

private:
    HandleId handle_;
};

}  // namespace engine
