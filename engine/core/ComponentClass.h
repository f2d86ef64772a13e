#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

/// What the engine knows about one concrete component class: a small index for per-class
/// tables, and whether the class turned out to have no Update of its own.
struct ComponentClass {
    uint32_t index = 0;                      ///< 0, 1, 2... in the order classes were first added to an object
    std::atomic<bool> updateIsEmpty{false};  ///< learned the first time the base Update ran (on any thread)

    [[nodiscard]] bool UpdateIsEmpty() const { return updateIsEmpty.load(std::memory_order_relaxed); }
};

/// A fresh class index (classes are numbered the first time one of them is added to an object).
[[nodiscard]] uint32_t NextComponentClassIndex();

/// The record of class T (one per class in the whole program, shared by every thread).
template <class T>
[[nodiscard]] ComponentClass& ComponentClassOf() {
    static ComponentClass info{NextComponentClassIndex()};
    return info;
}

namespace detail {

/// For one target type: per component class, the offset from the Component base to the target
/// subobject, or a mark that the class is no such target. Filled by one dynamic_cast per class, on
/// whichever thread asks first: every thread works out the same value, so the entries are relaxed
/// atomics that start as zero (unknown) and need no lock or initialisation check. Classes beyond
/// the table's size are cast every time.
class ComponentCastTable {
public:
    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kNone = INT32_MIN + 1;
    static constexpr uint32_t kClasses = 512;

    [[nodiscard]] int32_t Offset(uint32_t classIndex) const {
        if (classIndex >= kClasses) return kUnknown;
        const int32_t stored = stored_[classIndex].load(std::memory_order_relaxed);
        return stored == 0 ? kUnknown : stored == kNoneStored ? kNone : (stored >> 1);
    }
    void Remember(uint32_t classIndex, int32_t offset) {
        if (classIndex >= kClasses) return;
        // Known offsets are stored odd (offset * 2 + 1), "none" as 2, unknown as 0.
        stored_[classIndex].store(offset == kNone ? kNoneStored : offset * 2 + 1, std::memory_order_relaxed);
    }

private:
    static constexpr int32_t kNoneStored = 2;
    std::atomic<int32_t> stored_[kClasses]{};
};

}  // namespace detail

}  // namespace engine
