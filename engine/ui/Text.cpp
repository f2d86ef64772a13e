/*
 * Parses a string into coloured runs, lays them out in lines and draws the pieces, shrinking or
 * cutting unwrapped lines that are too wide. The size queries and drawing both go through one lazy
 * refresh, which parses again when the string or the markup switch changes and lays out again when
 * a layout input changes. They share a single cached layout, written from const methods, so a
 * query with another width or wrap mode replaces the one before it. Colours, alignment and line
 * spacing are applied at use and need no refresh.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/IRenderer.h"
#include "engine/render/ShapeBatch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr float kEstimatedCharWidth = 0.55f;  // em per character when no renderer can measure
constexpr float kEstimatedLineHeight = 1.2f;  // em

}  // namespace

IRenderer* Text::Measurer() const {
    return engine().ui().MeasureRenderer();
}

// Overwrites layout_, lineHeight_ and drawnSize_ together, so the last call decides what is drawn.
void Text::LayOut(IRenderer* renderer, float size, float width, bool wrap, const std::vector<TextLine>& lines) const {
    // A renderer without a usable font measures nothing; estimate then, so wrapping still works.
    const bool measurable = renderer && renderer->MeasureText("Ag", size, bold).x > 0.0f;
    const bool allBold = bold;
    TextLayout::MeasureFn measure;
    if (measurable) {
        measure = [renderer, size, allBold](std::string_view s, bool runBold) {
            return renderer->MeasureText(s, size, allBold || runBold).x;
        };
        lineHeight_ = renderer->MeasureText("Ag", size, bold).y;
    } else {
        measure = [size](std::string_view s, bool) {
            // Ten characters at size 20 are estimated as 0.55 * 20 * 10 = 110 units wide.
            return kEstimatedCharWidth * size * static_cast<float>(TextLayout::CountCharacters(s));
        };
        lineHeight_ = kEstimatedLineHeight * size;
    }
    layout_.Build(lines, width, wrap, measure);
    drawnSize_ = size;
}

// Works on a copy in shown_, leaving lines_ whole for Runs and later layouts. Measuring goes
// through LayOut, so afterwards layout_ holds just one line and the caller has to lay out the full
// text again.
bool Text::CutToFit(IRenderer* renderer, float size, float width) const {
    static constexpr std::string_view kEllipsis = "\u2026";
    shown_ = lines_;
    bool cut = false;
    for (TextLine& line : shown_) {
        if (line.empty()) continue;
        const auto tooWide = [&] {
            LayOut(renderer, size, 0.0f, false, {line});
            return layout_.MaxLineWidth() > width;
        };
        if (!tooWide()) continue;
        cut = true;
        // The ellipsis ends the last run; characters go from the end before it until the line fits.
        line.back().text += kEllipsis;
        // Each pass removes one character and measures again. Emptied runs stay in the line, and
        // if every character goes, the ellipsis remains even when it is itself too wide.
        for (auto r = line.rbegin(); r != line.rend() && tooWide();) {
            std::string& t = r->text;
            // Only the last run carries the ellipsis, so its bytes are kept out of the deletion
            // there.
            const size_t tail = r == line.rbegin() ? kEllipsis.size() : 0;
            if (t.size() <= tail) {
                ++r;
                continue;
            }
            const size_t end = t.size() - tail;
            size_t start = end - 1;
            while (start > 0 && (static_cast<unsigned char>(t[start]) & 0xC0u) == 0x80u) --start;
            // Stepping back over UTF-8 continuation bytes removes whole characters: in "Zoé…" end
            // is 4, start moves from 3 to 2, and both bytes of "é" go, leaving "Zo…".
            t.erase(start, end - start);
        }
    }
    return cut;
}

void Text::Refresh(IRenderer* renderer, float width, bool wrap) const {
    if (!parsed_ || parsedRich_ != richText || parsedText_ != text) {
        if (richText) {
            ParseMarkup(text, kBaseMarker, lines_);
        } else {
            ParsePlain(text, kBaseMarker, lines_);
        }
        parsedText_ = text;
        parsedRich_ = richText;
        parsed_ = true;
        // The old layout's pieces index into the old runs, so new runs must force a new layout.
        laidOut_ = false;
    }
    // The key holds the requested fontSize, not the shrunk size, so a shrunk text still matches on
    // the next call.
    if (laidOut_ && layoutWidth_ == width && layoutSize_ == fontSize && layoutMinSize_ == minFontSize &&
        layoutBold_ == bold && layoutWrap_ == wrap && layoutRenderer_ == renderer) {
        return;
    }
    float size = std::max(fontSize, 0.0f);
    isCut_ = false;
    LayOut(renderer, size, width, wrap, lines_);
    // A width of 0 or less means no limit here, which is how PreferredWidth gets the width at full
    // size.
    const bool fits = wrap || width <= 0.0f || minFontSize <= 0.0f || layout_.MaxLineWidth() <= width;
    if (!fits) {
        // Widths grow with the size, so the size that fits is found at once; the floor may still be too big.
        const float shrunk = size * width / layout_.MaxLineWidth() * 0.98f;  // a hinted font is not quite linear
        // With size 36, width 200 and a widest line of 300, shrunk is 23.52. A minFontSize of 20
        // keeps that; one of 30 draws at 30 and may need the cut. The inner min stops a floor
        // above fontSize from enlarging the text.
        size = std::max(std::min(minFontSize, size), shrunk);
        LayOut(renderer, size, width, false, lines_);
        if (layout_.MaxLineWidth() > width) {
            isCut_ = CutToFit(renderer, size, width);
            LayOut(renderer, size, width, false, isCut_ ? shown_ : lines_);
        }
    }
    laidOut_ = true;
    layoutWidth_ = width;
    layoutSize_ = fontSize;
    layoutMinSize_ = minFontSize;
    layoutBold_ = bold;
    layoutWrap_ = wrap;
    layoutRenderer_ = renderer;
}

float Text::DrawnFontSize() const {
    const RectTransform* rt = rectTransform();
    Refresh(Measurer(), rt ? rt->Width() : 0.0f, wordWrap);
    return drawnSize_;
}

float Text::DrawnWidth() const {
    const RectTransform* rt = rectTransform();
    Refresh(Measurer(), rt ? rt->Width() : 0.0f, wordWrap);
    return layout_.MaxLineWidth();
}

bool Text::IsCut() const {
    const RectTransform* rt = rectTransform();
    Refresh(Measurer(), rt ? rt->Width() : 0.0f, wordWrap);
    return isCut_;
}

float Text::PreferredHeight() const {
    const RectTransform* rt = rectTransform();
    Refresh(Measurer(), rt ? rt->Width() : 0.0f, wordWrap);
    // Draw spaces its lines by the same product, so the two must change together.
    return static_cast<float>(layout_.LineCount()) * lineHeight_ * lineSpacing;
}

float Text::PreferredWidth() const {
    Refresh(Measurer(), 0.0f, false);
    return layout_.MaxLineWidth();
}

int Text::VisualLineCount() const {
    const RectTransform* rt = rectTransform();
    Refresh(Measurer(), rt ? rt->Width() : 0.0f, wordWrap);
    return layout_.LineCount();
}

std::vector<TextLine> Text::Runs() const {
    // Passing the cached width and wrap mode back in avoids replacing the current layout just to
    // read the runs, which are returned uncut.
    Refresh(Measurer(), layoutWidth_, layoutWrap_);
    std::vector<TextLine> out = lines_;
    for (TextLine& line : out) {
        for (TextRun& run : line) run.color = RunColor(run);
    }
    return out;
}

Color Text::RunColor(const TextRun& run) const {
    if (run.color == kBaseMarker) return DrawColor();
    // Tag colours keep their hue but still fade with the text and take the widget tint.
    Color c = run.color * Tint();
    // Multiplying by the text's own alpha lets tagged runs fade along with untagged ones.
    c.a *= color.a;
    return c;
}

void Text::Draw(UiDrawContext& context, const engine::Rect& r) {
    if (text.empty() || fontSize <= 0.0f) return;
    IRenderer& renderer = *context.renderer;
    Refresh(&renderer, r.width, wordWrap);
    // Shapes batched so far must reach the renderer first, or they would be drawn over this text.
    context.batch->Flush(renderer);

    const Transform& t = transform();
    const Vector3 scale = t.LossyScale();
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    if (sx <= 0.0f || sy <= 0.0f) return;
    // Text is drawn upright: place it in the screen box of the rect.
    const Vector3 topLeft = t.TransformPoint({std::min(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0.0f});
    // Local and world y point up while the drawing position counts down from the screen's top,
    // hence the flip.
    const float left = topLeft.x, top = context.screenHeight - topLeft.y;

    const float lineHeight = lineHeight_ * lineSpacing;
    const float totalHeight = static_cast<float>(layout_.LineCount()) * lineHeight;
    // Relies on the enum listing three columns per row: LowerCenter is 7, giving column 1 and row
    // 2.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    // Negative when the text is taller than the rect: middle rows then spill over both edges and
    // lower rows over the top.
    const float freeHeight = std::fabs(r.height) - totalHeight;
    const float yStart = row == 0 ? 0.0f : (row == 1 ? freeHeight * 0.5f : freeHeight);
    const float pixelSize = drawnSize_ * sy;
    const std::vector<float>& widths = layout_.LineWidths();
    // Has to be the same set of lines the last layout was built from, since pieces refer to it by
    // line, run and byte offset.
    const std::vector<TextLine>& shownLines = isCut_ ? shown_ : lines_;
    for (const TextPiece& piece : layout_.Pieces()) {
        const TextRun& run = shownLines[static_cast<size_t>(piece.line)][static_cast<size_t>(piece.run)];
        const float freeWidth = std::fabs(r.width) - widths[static_cast<size_t>(piece.visualLine)];
        const float xStart = column == 0 ? 0.0f : (column == 1 ? freeWidth * 0.5f : freeWidth);
        const float x = left + (xStart + piece.x) * sx;
        const float y = top + (yStart + static_cast<float>(piece.visualLine) * lineHeight) * sy;
        const std::string_view s = std::string_view(run.text).substr(piece.offset, piece.length);
        renderer.DrawText(s, {x, y}, pixelSize, RunColor(run), TextAnchor::TopLeft, bold || run.bold);
    }
}

}  // namespace engine
