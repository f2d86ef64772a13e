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

/// Global table of live objects: each slot's generation changes when its object dies, so a
/// stale handle can be told apart from a live one without touching the (freed) object.
class HandleRegistry {
public:
    /// Takes a slot for a new object.
    static HandleId Acquire();
    /// Frees a slot; every handle to it reads as dead from now on.
    static void Release(HandleId id);
    /// Whether the handle still names a live object.
    [[nodiscard]] static bool IsAlive(HandleId id) {
        return id.slot != 0 && id.slot < generations_.size() && generations_[id.slot] == id.generation;
    }

private:
    static inline std::vector<uint32_t> generations_{0};
    static inline std::vector<uint32_t> freeSlots_;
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
