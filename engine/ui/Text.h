#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

namespace engine {

/// Where text sits inside its rect.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Text drawn in its rect: colour markup (see ParseMarkup) unless `richText` is off, line breaks,
/// word wrap to the rect's width, alignment. The font size is in reference pixels and follows
/// the canvas scale and any scale animation above. Parsed runs and the wrapped layout are cached
/// until the string, the size or the width change, so a steady text draws without allocating.
class Text final : public Graphic {
public:
    /// Texts let presses through to what is behind them unless asked otherwise.
    Text() { raycastTarget = false; }

    std::string text;                                    ///< UTF-8, with markup when richText
    float fontSize = 36.0f;                              ///< reference pixels
    TextAlignment alignment = TextAlignment::UpperLeft;  ///< placement inside the rect
    bool bold = false;                                   ///< every run bold
    bool richText = true;      ///< read colour tags; off draws the string as written (player or network text)
    bool wordWrap = true;      ///< wrap at the rect's width
    float lineSpacing = 1.0f;  ///< multiple of the font's line height
    /// Above 0, with wordWrap off: a line wider than the rect is drawn smaller, down to this size, and
    /// one still too wide is cut to end in "…" where it fits, so a long name never runs over its neighbours.
    float minFontSize = 0.0f;

    /// Height the text needs at the rect's current width, in local units.
    [[nodiscard]] float PreferredHeight() const;
    /// Width of the widest line without wrapping, in local units.
    [[nodiscard]] float PreferredWidth() const;
    /// The size the text is drawn at: fontSize, or less where minFontSize lets a line fit its rect.
    [[nodiscard]] float DrawnFontSize() const;
    /// The widest line as drawn (at the drawn size, cut where it is), in local units.
    [[nodiscard]] float DrawnWidth() const;
    /// Whether the drawn text is cut short with "…" to fit its rect.
    [[nodiscard]] bool IsCut() const;
    /// Number of visual lines at the rect's current width.
    [[nodiscard]] int VisualLineCount() const;
    /// The parsed lines and runs of the current string (colours of untagged text are the text colour).
    [[nodiscard]] std::vector<TextLine> Runs() const;

    /// Flushes the batch, then draws each run piece.
    void Draw(UiDrawContext& context, const engine::Rect& localRect) override;

private:
    // Untagged text is parsed with this marker colour, so a fade of `color` needs no re-parse.
    static constexpr Color kBaseMarker{-1.0f, -1.0f, -1.0f, -1.0f};

    void Refresh(IRenderer* renderer, float width, bool wrap) const;
    void LayOut(IRenderer* renderer, float size, float width, bool wrap, const std::vector<TextLine>& lines) const;
    /// Cuts each line of `shown_` to fit `width` with an ellipsis at `size`; false when none needed it.
    bool CutToFit(IRenderer* renderer, float size, float width) const;
    [[nodiscard]] IRenderer* Measurer() const;
    [[nodiscard]] Color RunColor(const TextRun& run) const;

    mutable std::vector<TextLine> lines_;
    mutable std::vector<TextLine> shown_;  // lines_ cut to fit, when isCut_
    mutable bool isCut_ = false;
    mutable float drawnSize_ = 0.0f;
    mutable TextLayout layout_;
    mutable std::string parsedText_;
    mutable bool parsed_ = false;
    mutable bool parsedRich_ = true;
    mutable bool laidOut_ = false;
    mutable float layoutWidth_ = 0.0f;
    mutable float layoutSize_ = 0.0f;
    mutable float layoutMinSize_ = 0.0f;
    mutable bool layoutBold_ = false;
    mutable bool layoutWrap_ = true;
    mutable const IRenderer* layoutRenderer_ = nullptr;
    mutable float lineHeight_ = 0.0f;
};

}  // namespace engine
