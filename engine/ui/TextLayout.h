#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/ui/TextMarkup.h"

namespace engine {

/// One piece of a run placed on a visual line: a byte range of the run's text and its x offset.
struct TextPiece {
    int visualLine = 0;   ///< the wrapped line it sits on
    int line = 0;         ///< the source line (index into the lines given to Build)
    int run = 0;          ///< the run within that line
    uint32_t offset = 0;  ///< first byte in the run's text
    uint32_t length = 0;  ///< byte count
    float x = 0.0f;       ///< offset from the visual line's left edge
};

/// Breaks lines of runs into visual lines no wider than a limit: greedy word wrap at spaces,
/// words wider than the whole limit broken between characters. Spaces at a wrap are dropped.
class TextLayout {
public:
    /// Width of a piece of text in one style.
    using MeasureFn = std::function<float(std::string_view text, bool bold)>;

    /// Lays out the lines; `maxWidth` <= 0 or `wrap` false keeps each source line whole.
    void Build(const std::vector<TextLine>& lines, float maxWidth, bool wrap, const MeasureFn& measure);
    /// The placed pieces, in reading order.
    [[nodiscard]] const std::vector<TextPiece>& Pieces() const { return pieces_; }
    /// The width of each visual line (trailing spaces excluded).
    [[nodiscard]] const std::vector<float>& LineWidths() const { return lineWidths_; }
    /// Number of visual lines.
    [[nodiscard]] int LineCount() const { return static_cast<int>(lineWidths_.size()); }
    /// The widest visual line.
    [[nodiscard]] float MaxLineWidth() const;

    /// The number of UTF-8 characters (code points) in a string.
    [[nodiscard]] static int CountCharacters(std::string_view utf8);
    /// Byte length of the UTF-8 character starting at `index` (1 for a stray byte).
    [[nodiscard]] static size_t CharacterLength(std::string_view utf8, size_t index);

private:
    struct Chunk {
        int run;
        uint32_t offset;
        uint32_t length;
        bool space;
        float width;
    };

    void LayOutLine(const TextLine& line, int lineIndex, float maxWidth, bool wrap, const MeasureFn& measure);
    void BreakWord(const TextLine& line, int lineIndex, size_t first, size_t last, float maxWidth,
                   const MeasureFn& measure);
    void NewVisualLine();
    void Emit(int lineIndex, int run, uint32_t offset, uint32_t length, float width);

    std::vector<TextPiece> pieces_;
    std::vector<float> lineWidths_;
    std::vector<Chunk> chunks_;
    float x_ = 0.0f;
};

}  // namespace engine
