/*
 * Draws frames into a memory surface by passing each call to a canvas that works on an SDL
 * software renderer. Surface, renderer and canvas are made in that order, each only if the one
 * before it succeeded, so a missing canvas stands for a failure at either earlier step. Drawing
 * calls then do nothing, while saving reports an error and reading a pixel gives transparent
 * black.
 */
#include "backends/headless/HeadlessRenderer.h"

#include <algorithm>
#include <cstring>

#include "backends/sdl/SdlPngWriter.h"

namespace backends {
namespace {

constexpr int kMaxSide = 16384;

}  // namespace

HeadlessRenderer::HeadlessRenderer(int width, int height)
    : HeadlessRenderer(width, height, SdlFontSet::LocateSystemFonts()) {}

// Out-of-range sides are adjusted, not refused: a width of 0 becomes 1 and 20000 becomes 16384.
HeadlessRenderer::HeadlessRenderer(int width, int height, const FontFiles& fonts)
    : width_(std::clamp(width, 1, kMaxSide)), height_(std::clamp(height, 1, kMaxSide)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ != nullptr)
        canvas_ = std::make_unique<SdlCanvasRenderer>(renderer_, SdlCanvasRenderer::Output::Surface, fonts);
}

HeadlessRenderer::~HeadlessRenderer() {
    canvas_.reset();  // its textures belong to the renderer
    // The software renderer draws into the surface, so it is destroyed before the surface is
    // freed.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void HeadlessRenderer::BeginFrame(engine::Color clear) {
    if (canvas_) canvas_->BeginFrame(clear);
}

void HeadlessRenderer::DrawTriangles(const engine::Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount) {
    if (canvas_) canvas_->DrawTriangles(vertices, vertexCount, indices, indexCount);
}

void HeadlessRenderer::DrawText(std::string_view utf8, engine::Vector2 position, float pixelSize, engine::Color color,
                                engine::TextAnchor anchor, bool bold) {
    if (canvas_) canvas_->DrawText(utf8, position, pixelSize, color, anchor, bold);
}

engine::Vector2 HeadlessRenderer::MeasureText(std::string_view utf8, float pixelSize, bool bold) {
    return canvas_ ? canvas_->MeasureText(utf8, pixelSize, bold) : engine::Vector2{};
}

void HeadlessRenderer::SetClipRect(const std::optional<engine::Rect>& rect) {
    if (canvas_) canvas_->SetClipRect(rect);
}

void HeadlessRenderer::EndFrame() {
    if (canvas_) canvas_->EndFrame();
}

bool HeadlessRenderer::SavePng(const std::string& path) {
    if (!canvas_) {
        saveError_ = "there is no picture (the off-screen surface could not be made)";
        return false;
    }
    // SDL may still hold queued draw commands, so they are flushed into the surface before it is
    // written out.
    canvas_->Flush();
    return SdlPngWriter::Save(surface_, path, &saveError_);
}

engine::Color HeadlessRenderer::ReadPixel(int x, int y) {
    if (!canvas_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0.0f, 0.0f, 0.0f, 0.0f};
    canvas_->Flush();
    Uint32 pixel = 0;
    // Rows are pitch bytes apart, which can exceed width times 4. With a pitch of 400, pixel (3,
    // 2) starts at byte 2 * 400 + 3 * 4 = 812.
    const auto* row =
        static_cast<const unsigned char*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof(pixel));
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
    return engine::Color::FromRgb(r, g, b, a);
}

}  // namespace backends
