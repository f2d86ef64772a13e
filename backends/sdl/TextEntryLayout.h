#pragma once

#include "engine/core/Math.h"

namespace backends {

/// Where the platform's text entry goes: the focused field's rectangle, from the game's screen
/// pixels (origin at the bottom left) to the units of the place the screen is shown in (a page's
/// CSS pixels, a window's points; origin at the top left).
class TextEntryLayout {
public:
    /// A box with its origin at the top left.
    struct Box {
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    /// The smallest font size of the entry: iOS zooms the page into a field whose text is smaller.
    static constexpr float kMinFontSize = 16.0f;

    /// The field's box where the screen of `outputSize` pixels is shown as `shownAt`, cut to that
    /// box (a field half off the screen puts the entry over the part that shows); empty when the
    /// screen has no size.
    [[nodiscard]] static Box Place(engine::Rect field, engine::Vector2 outputSize, Box shownAt);
    /// The entry's font size for its box: about the size of the field's own text, never under kMinFontSize.
    [[nodiscard]] static float FontSize(const Box& box);
};

}  // namespace backends
