#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl/SdlCanvasRenderer.h"
#include "engine/render/IRenderer.h"

namespace backends {

/// Off-screen software drawing into a surface of a fixed size; needs no display, for tests,
/// tools and screenshots.
class HeadlessRenderer final : public engine::IRenderer {
public:
    /// A width x height surface (each clamped to 1..16384), with the system fonts.
    HeadlessRenderer(int width, int height);
    /// The same with given font files (missing ones leave text undrawn).
    HeadlessRenderer(int width, int height, const FontFiles& fonts);
    ~HeadlessRenderer() override;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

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

    /// Whether the surface and renderer could be made (false only when out of memory).
    [[nodiscard]] bool Valid() const { return canvas_ != nullptr; }
    /// The colour of a pixel (top-left coordinates) of what was drawn so far; transparent black outside.
    [[nodiscard]] engine::Color ReadPixel(int x, int y);
    /// The drawing code underneath, for its cache counters; nullptr when not Valid().
    [[nodiscard]] SdlCanvasRenderer* Canvas() { return canvas_.get(); }

private:
    int width_;
    int height_;
    std::string saveError_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvasRenderer> canvas_;
};

}  // namespace backends
