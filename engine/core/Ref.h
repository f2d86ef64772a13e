#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A weak reference to an engine object (or an interface of one) that reads as null once the
/// object has been destroyed. Use it wherever a reference can outlive its target.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    /// Refers to an object deriving from Object.
    template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*> Ref(U* obj)
        : ptr_(obj), id_(obj ? obj->Handle() : HandleId{}) {}  // NOLINT(google-explicit-constructor)
    template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*> Ref(U& obj)
        : ptr_(&obj), id_(obj.Handle()) {}  // NOLINT(google-explicit-constructor)
    /// Refers to an interface pointer whose lifetime is that of `owner`.
    Ref(T* ptr, const Object* owner) : ptr_(owner ? ptr : nullptr), id_(owner ? owner->Handle() : HandleId{}) {}
    /// Converts from a reference to a derived type.
    template <class U>
    requires(!std::is_same_v<U, T>) && std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.RawUnchecked()),
    id_(other.Id()) {}  // NOLINT

    /// The target, or null once it is gone.
    [[nodiscard]] T* Get() const { return ptr_ != nullptr && HandleRegistry::IsAlive(id_) ? ptr_ : nullptr; }
    /// The target; it must be alive.
    T* operator->() const {
        T* p = Get();
        assert(p != nullptr && "dereferencing a dead Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Whether both name the same target (dead ones compare by what they named).
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && id_ == o.id_; }
    /// Forgets the target.
    void Reset() {
        ptr_ = nullptr;
        id_ = {};
    }
    /// The handle of the target's owner.
    [[nodiscard]] HandleId Id() const { return id_; }
    /// The stored pointer without a liveness check (for conversions only).
    [[nodiscard]] T* RawUnchecked() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    HandleId id_{};
};

}  // namespace engine
