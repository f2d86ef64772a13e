#include "engine/physics/BoxList.h"

#include <limits>

namespace engine {

namespace {

// Every comparison with NaN is false, so a box of NaNs touches no box at all.
constexpr float kNothing = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void BoxList::PushBack(Vector2 min, Vector2 max) {
    if (size_ == minX_.size()) {
        const size_t grown = size_ + kBlock;
        for (std::vector<float>* column : {&minX_, &minY_, &maxX_, &maxY_}) column->resize(grown, kNothing);
        hits_.resize(grown);
    }
    Set(size_++, min, max);
}

void BoxList::SwapRemove(size_t i) {
    const size_t last = --size_;
    for (std::vector<float>* column : {&minX_, &minY_, &maxX_, &maxY_}) {
        (*column)[i] = (*column)[last];
        (*column)[last] = kNothing;
    }
}

}  // namespace engine
