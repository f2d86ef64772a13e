// Colour markup and word wrap: any text (the first byte picks the width and the wrapping) parses into runs and
// lays out into pieces that stay inside their runs.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

namespace {

// Traps on the first piece that points outside the text. The order matters: the line index is
// proved before it selects a line, and the run index before it selects a run whose size bounds the
// piece.
void RequireInsideRuns(const engine::TextLayout& layout, const std::vector<engine::TextLine>& lines) {
    for (const engine::TextPiece& piece : layout.Pieces()) {
        if (piece.line < 0 || static_cast<size_t>(piece.line) >= lines.size()) __builtin_trap();
        const engine::TextLine& line = lines[static_cast<size_t>(piece.line)];
        if (piece.run < 0 || static_cast<size_t>(piece.run) >= line.size()) __builtin_trap();
        const size_t runSize = line[static_cast<size_t>(piece.run)].text.size();
        // The offset is widened before the addition, so the sum is formed in size_t.
        if (static_cast<size_t>(piece.offset) + piece.length > runSize) __builtin_trap();
        if (piece.visualLine < 0 || piece.visualLine >= layout.LineCount()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const engine::Color base{1.0f, 1.0f, 1.0f, 1.0f};
    // Counts characters, where the unit tests count bytes, and makes bold wider so that style
    // affects the breaks.
    const auto measure = [](std::string_view piece, bool bold) {
        return static_cast<float>(engine::TextLayout::CountCharacters(piece)) * (bold ? 11.0f : 10.0f);
    };
    // The low six bits give widths from -40 to 464 in steps of 8; values 0 to 5 yield zero or
    // less.
    const float maxWidth = static_cast<float>(flags & 0x3F) * 8.0f - 40.0f;  // some widths are none at all
    const bool wrap = (flags & 0x40) != 0;
    for (const bool rich : {true, false}) {
        const std::vector<engine::TextLine> lines =
            rich ? engine::ParseMarkup(text, base) : engine::ParsePlain(text, base);
        engine::TextLayout layout;
        layout.Build(lines, maxWidth, wrap, measure);
        RequireInsideRuns(layout, lines);
        // Wrapping may add visual lines but must not lose any, even empty ones.
        if (layout.LineCount() < static_cast<int>(lines.size())) __builtin_trap();
    }
    (void)engine::ParseMarkupColor(text);
    return 0;
}
