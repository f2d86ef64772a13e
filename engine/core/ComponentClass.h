#pragma once

#include <climits>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

/// What the engine knows about one concrete component class: a small index for per-class
/// tables, and whether the class turned out to have no Update of its own.
struct ComponentClass {
    uint32_t index = 0;          ///< 0, 1, 2... in the order classes were first added to an object
    bool updateIsEmpty = false;  ///< learned the first time the base Update ran for an instance
};

/// A fresh class index (classes are numbered the first time one of them is added to an object).
[[nodiscard]] uint32_t NextComponentClassIndex();

/// The record of class T (one per class in the whole program).
template <class T>
[[nodiscard]] ComponentClass& ComponentClassOf() {
    static ComponentClass info{NextComponentClassIndex()};
    return info;
}

namespace detail {

/// For one target type: per component class, the offset from the Component base to the target
/// subobject, or a mark that the class is no such target. Filled by one dynamic_cast per class.
class ComponentCastTable {
public:
    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kNone = INT32_MIN + 1;

    [[nodiscard]] int32_t Offset(uint32_t classIndex) const {
        return classIndex < offsets_.size() ? offsets_[classIndex] : kUnknown;
    }
    void Remember(uint32_t classIndex, int32_t offset) {
        if (classIndex >= offsets_.size()) offsets_.resize(classIndex + 1, kUnknown);
        offsets_[classIndex] = offset;
    }

private:
    std::vector<int32_t> offsets_;
};

}  // namespace detail

}  // namespace engine
