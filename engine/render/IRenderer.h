#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// One corner of a filled triangle, in screen pixels with the origin at the top left.
struct Vertex {
    Vector2 position;
    Color color;
};

/// How a line of text is placed relative to its anchor point.
enum class TextAnchor { TopLeft, TopCenter, TopRight };

/// The drawing surface a backend offers: filled triangles and lines of text, nothing else.
/// The engine turns every sprite, image and shape into triangles before it gets here.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    /// Screen size in pixels.
    [[nodiscard]] virtual int Width() const = 0;
    /// Screen size in pixels.
    [[nodiscard]] virtual int Height() const = 0;
    /// Starts a frame, clearing to a colour.
    virtual void BeginFrame(Color clear) = 0;
    /// Draws indexed filled triangles (indexCount a multiple of 3), blended by vertex alpha.
    virtual void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount) = 0;
    /// Draws one line of UTF-8 text at a pixel size; position is the anchor point in top-left screen pixels.
    virtual void DrawText(std::string_view utf8, Vector2 position, float pixelSize, Color color, TextAnchor anchor,
                          bool bold) = 0;
    /// Width and height in pixels that DrawText would cover.
    [[nodiscard]] virtual Vector2 MeasureText(std::string_view utf8, float pixelSize, bool bold) = 0;
    /// Restricts drawing to a screen rectangle (top-left pixels), or lifts the restriction.
    virtual void SetClipRect(const std::optional<Rect>& rect) = 0;
    /// Ends the frame (presents it, in a window).
    virtual void EndFrame() = 0;
    /// Writes the last finished frame as a PNG; false with no file written when that fails.
    virtual bool SavePng(const std::string& path) = 0;
    /// Why the last SavePng failed, or empty after a success.
    [[nodiscard]] virtual std::string LastSaveError() const { return {}; }
};

}  // namespace engine
