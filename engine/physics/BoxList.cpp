/*
 * Keeps four parallel columns equally long, so one index names one box.
 */
#include "engine/physics/BoxList.h"

namespace engine {

void BoxList::PushBack(Vector2 min, Vector2 max) {
    minX_.push_back(min.x);
    minY_.push_back(min.y);
    maxX_.push_back(max.x);
    maxY_.push_back(max.y);
}

void BoxList::SwapRemove(size_t i) {
    // If i is the last slot, it copies onto itself.
    for (std::vector<float>* column : {&minX_, &minY_, &maxX_, &maxY_}) {
        (*column)[i] = column->back();
        column->pop_back();
    }
}

}  // namespace engine
