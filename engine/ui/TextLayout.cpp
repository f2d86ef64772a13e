/*
 * Wraps lines of styled runs into visual lines and records where each piece lands. Build hands
 * each source line to LayOutLine, which measures its words and places them greedily; BreakWord
 * splits a word that is too wide even at the start of a line. Text is placed through Emit, and x_
 * carries the pen position on the last visual line between these steps. Pieces hold indexes and
 * byte ranges, so they are meaningful only beside the lines given to Build.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

int TextLayout::CountCharacters(std::string_view utf8) {
    int count = 0;
    for (size_t i = 0; i < utf8.size(); i += CharacterLength(utf8, i)) ++count;
    return count;
}

// The lead byte gives the length, and the following bytes must confirm it. The result is at least
// 1 and never reaches past the end, so loops that step by it finish. `index` must lie inside the
// string.
size_t TextLayout::CharacterLength(std::string_view utf8, size_t index) {
    const auto lead = static_cast<unsigned char>(utf8[index]);
    size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    // A truncated or broken sequence counts its bytes one by one.
    for (size_t k = 1; k < length; ++k) {
        if (index + k >= utf8.size() || (static_cast<unsigned char>(utf8[index + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

float TextLayout::MaxLineWidth() const {
    float widest = 0.0f;
    for (float w : lineWidths_) widest = std::max(widest, w);
    return widest;
}

void TextLayout::NewVisualLine() {
    lineWidths_.push_back(0.0f);
    x_ = 0.0f;
}

void TextLayout::Emit(int lineIndex, int run, uint32_t offset, uint32_t length, float width) {
    if (length == 0) return;
    // Needs an open visual line, so NewVisualLine has to run first.
    pieces_.push_back({static_cast<int>(lineWidths_.size()) - 1, lineIndex, run, offset, length, x_});
    x_ += width;
    lineWidths_.back() = x_;
}

void TextLayout::Build(const std::vector<TextLine>& lines, float maxWidth, bool wrap, const MeasureFn& measure) {
    pieces_.clear();
    lineWidths_.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Opening a line even for an empty source line keeps blank rows in the line count.
        NewVisualLine();
        LayOutLine(lines[i], static_cast<int>(i), maxWidth, wrap && maxWidth > 0.0f, measure);
    }
}

void TextLayout::LayOutLine(const TextLine& line, int lineIndex, float maxWidth, bool wrap, const MeasureFn& measure) {
    // Cut the runs into alternating stretches of spaces and of other characters.
    chunks_.clear();
    for (size_t r = 0; r < line.size(); ++r) {
        const std::string& text = line[r].text;
        size_t i = 0;
        while (i < text.size()) {
            const bool space = text[i] == ' ' || text[i] == '\t';
            size_t j = i;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t') == space) ++j;
            const std::string_view part(text.data() + i, j - i);
            chunks_.push_back({static_cast<int>(r), static_cast<uint32_t>(i), static_cast<uint32_t>(j - i), space,
                               measure(part, line[r].bold)});
            i = j;
        }
    }
    // Spaces wait for the next word: they are dropped when that word wraps, and at the line's end.
    float pendingSpace = 0.0f;
    size_t i = 0;
    while (i < chunks_.size()) {
        if (chunks_[i].space) {
            pendingSpace += chunks_[i].width;
            ++i;
            continue;
        }
        // A word may span several runs (a colour change inside it).
        size_t j = i;
        float wordWidth = 0.0f;
        while (j < chunks_.size() && !chunks_[j].space) wordWidth += chunks_[j++].width;
        // With a limit of 100, x_ at 60, a space of 5 and a word of 40, the sum of 105 wraps and
        // the space is dropped. The x_ > 0 test keeps a line's first word from leaving an empty
        // line behind.
        if (wrap && x_ > 0.0f && x_ + pendingSpace + wordWidth > maxWidth) {
            NewVisualLine();
            pendingSpace = 0.0f;
        }
        x_ += pendingSpace;
        pendingSpace = 0.0f;
        // Only a word at the start of a visual line, perhaps after leading spaces, can still be
        // too wide here.
        if (wrap && x_ + wordWidth > maxWidth) {
            BreakWord(line, lineIndex, i, j, maxWidth, measure);
        } else {
            for (size_t k = i; k < j; ++k) {
                Emit(lineIndex, chunks_[k].run, chunks_[k].offset, chunks_[k].length, chunks_[k].width);
            }
        }
        i = j;
    }
}

void TextLayout::BreakWord(const TextLine& line, int lineIndex, size_t first, size_t last, float maxWidth,
                           const MeasureFn& measure) {
    for (size_t k = first; k < last; ++k) {
        const Chunk& chunk = chunks_[k];
        const std::string_view text(line[static_cast<size_t>(chunk.run)].text);
        const bool bold = line[static_cast<size_t>(chunk.run)].bold;
        size_t start = chunk.offset;
        float width = 0.0f;
        size_t i = start;
        const size_t end = chunk.offset + chunk.length;
        while (i < end) {
            const size_t len = CharacterLength(text, i);
            const float w = measure(text.substr(i, len), bold);
            // With a limit of 10 and characters 4 wide, the third would reach 12, so the break
            // comes after two. A character wider than the limit is still placed, alone on its
            // line.
            if (x_ + width + w > maxWidth && (x_ + width) > 0.0f) {
                Emit(lineIndex, chunk.run, static_cast<uint32_t>(start), static_cast<uint32_t>(i - start), width);
                NewVisualLine();
                start = i;
                width = 0.0f;
            }
            width += w;
            i += len;
        }
        // The rest stays on the open line, and the word's next chunk continues from there.
        Emit(lineIndex, chunk.run, static_cast<uint32_t>(start), static_cast<uint32_t>(end - start), width);
    }
}

}  // namespace engine
