#include "backends/sdl/TextEntryLayout.h"

#include <algorithm>

namespace backends {

namespace {

// The game's fields show their text at about two fifths of their height.
constexpr float kFontShareOfHeight = 0.4f;

}  // namespace

TextEntryLayout::Box TextEntryLayout::Place(engine::Rect field, engine::Vector2 outputSize, Box shownAt) {
    if (!(outputSize.x > 0.0f) || !(outputSize.y > 0.0f)) return Box{shownAt.left, shownAt.top, 0.0f, 0.0f};
    const float scaleX = shownAt.width / outputSize.x;
    const float scaleY = shownAt.height / outputSize.y;
    // Cut to the screen first, in its own pixels; y flips from bottom-up to top-down.
    const float left = std::clamp(field.x, 0.0f, outputSize.x);
    const float right = std::clamp(field.x + field.width, 0.0f, outputSize.x);
    const float bottom = std::clamp(field.y, 0.0f, outputSize.y);
    const float top = std::clamp(field.y + field.height, 0.0f, outputSize.y);
    return Box{shownAt.left + left * scaleX, shownAt.top + (outputSize.y - top) * scaleY,
               std::max(right - left, 0.0f) * scaleX, std::max(top - bottom, 0.0f) * scaleY};
}

float TextEntryLayout::FontSize(const Box& box) {
    return std::max(kMinFontSize, box.height * kFontShareOfHeight);
}

}  // namespace backends
