#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/SdlFontSet.h"
#include "backends/sdl/SdlTextCache.h"
#include "engine/render/IRenderer.h"

namespace backends {

/// The engine's drawing calls on top of an SDL_Renderer (not owned): triangles through
/// SDL_RenderGeometry with alpha blending, text through SDL2_ttf with a texture cache.
class SdlCanvasRenderer final : public engine::IRenderer {
public:
    /// Where finished frames go.
    enum class Output {
        Surface,  ///< A software renderer over a surface: frames stay in the surface.
        Window,   ///< A window: frames are drawn off-screen, then presented, so SavePng can read them afterwards.
    };

    /// Draws with a renderer that must outlive this object.
    SdlCanvasRenderer(SDL_Renderer* renderer, Output output, const FontFiles& fonts = SdlFontSet::LocateSystemFonts());
    ~SdlCanvasRenderer() override;
    SdlCanvasRenderer(const SdlCanvasRenderer&) = delete;
    SdlCanvasRenderer& operator=(const SdlCanvasRenderer&) = delete;

    [[nodiscard]] int Width() const override { return width_; }
    [[nodiscard]] int Height() const override { return height_; }
    void BeginFrame(engine::Color clear) override;
    void DrawTriangles(const engine::Vertex* vertices, int vertexCount, const int* indices, int indexCount) override;
    void DrawText(std::string_view utf8, engine::Vector2 position, float pixelSize, engine::Color color,
                  engine::TextAnchor anchor, bool bold) override;
    [[nodiscard]] engine::Vector2 MeasureText(std::string_view utf8, float pixelSize, bool bold) override;
    void SetClipRect(const std::optional<engine::Rect>& rect) override;
    void EndFrame() override;
    bool SavePng(const std::string& path) override;
    [[nodiscard]] std::string LastSaveError() const override { return saveError_; }

    /// Re-reads the output size, e.g. after the window was resized.
    void RefreshSize();
    /// Destroys every texture made on the renderer, for when its device was lost.
    void ReleaseTextures();
    /// Whether a font loaded (without one, text is measured by estimate and not drawn).
    [[nodiscard]] bool HasFont() const { return fonts_.HasFont(); }
    /// How many lines of text were rasterized so far; stays put while the same lines are redrawn.
    [[nodiscard]] int TextRasterCount() const { return textRasterCount_; }
    /// Flushes queued drawing to the target.
    void Flush();

private:
    void UseFrameTexture();
    [[nodiscard]] const SdlTextCache::Entry* TextEntry(std::string_view utf8, int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    Output output_;
    SdlFontSet fonts_;
    SdlTextCache textCache_;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    int textRasterCount_ = 0;
    std::string saveError_;
    std::vector<SDL_Vertex> vertexScratch_;
    std::vector<int> indexScratch_;
    std::string textScratch_;
};

}  // namespace backends
