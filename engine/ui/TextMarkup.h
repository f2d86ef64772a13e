#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A stretch of one line of text drawn in one style.
struct TextRun {
    std::string text;   ///< UTF-8
    Color color;        ///< the run's colour
    bool bold = false;  ///< drawn bold
    bool operator==(const TextRun&) const = default;
};

/// The runs of one line, left to right (empty for an empty line).
using TextLine = std::vector<TextRun>;

/// Splits marked-up text into lines of styled runs. Understood tags: `<color=NAME>`,
/// `<color=#RRGGBB>`, `<color=#RRGGBBAA>` (closed by `</color>`, nesting) and `<b>..</b>`.
/// Anything else that looks like a tag, a tag that is never closed and a closing tag with no
/// opening one stay in the text as written. Text outside colour tags takes `base`. `\n` breaks
/// lines; styles carry on across a break.
[[nodiscard]] std::vector<TextLine> ParseMarkup(std::string_view text, Color base);
/// The same into `lines`, reusing the storage of the lines and runs they held.
void ParseMarkup(std::string_view text, Color base, std::vector<TextLine>& lines);
/// Splits text into lines at `\n` without reading any tags (text typed by players or from the network).
[[nodiscard]] std::vector<TextLine> ParsePlain(std::string_view text, Color base);
/// The same into `lines`, reusing the storage of the lines and runs they held.
void ParsePlain(std::string_view text, Color base, std::vector<TextLine>& lines);
/// A colour name (red, green, blue, yellow, white, black, orange, cyan, magenta, grey/gray, lime,
/// purple, brown, silver, navy, teal, maroon, olive; any case) or `#RRGGBB` / `#RRGGBBAA`.
[[nodiscard]] std::optional<Color> ParseMarkupColor(std::string_view value);

}  // namespace engine
