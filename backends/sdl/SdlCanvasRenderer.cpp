/*
 * Draws the engine's 2D frames through an SDL_Renderer. BeginFrame picks the render target and
 * clears it; triangles, text and clipping then act on that target until EndFrame presents it or,
 * for a surface, flushes it. In window mode the frame goes to a texture where possible, and that
 * texture outlives the present so that SavePng can read it back. Text is rasterized in white,
 * cached as textures and tinted while being copied, so a new colour or position needs no new
 * rasterizing.
 */
#include "backends/sdl/SdlCanvasRenderer.h"

#include <cmath>

#include "backends/sdl/SdlPngWriter.h"

namespace backends {
namespace {

// Far outside any screen but small enough for SDL's fixed-point rasterizer.
constexpr float kCoordinateLimit = 1048576.0f;

// Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 + 0.5 = 128.
Uint8 ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    return static_cast<Uint8>(channel * 255.0f + 0.5f);
}

// Infinities end up at the limit, but NaN fails both comparisons and passes through unchanged, so
// callers still have to test for it.
float ClampCoordinate(float v) {
    return v < -kCoordinateLimit ? -kCoordinateLimit : (v > kCoordinateLimit ? kCoordinateLimit : v);
}

// DrawTriangles asks this after clamping, when NaN is the one non-finite value left.
bool IsFinite(const SDL_FPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

SdlCanvasRenderer::SdlCanvasRenderer(SDL_Renderer* renderer, Output output, const FontFiles& fonts)
    : renderer_(renderer), output_(output), fonts_(fonts) {
    RefreshSize();
    if (renderer_ != nullptr) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvasRenderer::~SdlCanvasRenderer() {
    ReleaseTextures();
}

// Keeps the previous size when SDL cannot tell the new one. SDL reports the size of the bound
// target texture if there is one, so the window's own size is read only with no target bound.
void SdlCanvasRenderer::RefreshSize() {
    int w = 0;
    int h = 0;
    if (renderer_ != nullptr && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        width_ = w;
        height_ = h;
    }
}

void SdlCanvasRenderer::ReleaseTextures() {
    textCache_.Clear();
    if (frame_ != nullptr) {
        // The frame texture is unbound before it is destroyed, so later drawing does not go to a
        // dead target.
        if (renderer_ != nullptr && SDL_GetRenderTarget(renderer_) == frame_) SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    frameWidth_ = frameHeight_ = 0;
}

// Makes the frame texture the render target, creating it when needed. Expects a non-null renderer
// and sizes fresh from RefreshSize; BeginFrame sees to both.
void SdlCanvasRenderer::UseFrameTexture() {
#ifdef __EMSCRIPTEN__
    // The page takes no screenshots, and in WebGL the detour costs a whole-screen copy and a render-target
    // switch that waits on the GPU every frame: the frame is drawn straight to the canvas.
    return;
#endif
    if (output_ != Output::Window || !SDL_RenderTargetSupported(renderer_) || width_ <= 0 || height_ <= 0) return;
    // The texture is kept from frame to frame and rebuilt only when the output size changed, say
    // from 800x600 to 1024x768.
    if (frame_ == nullptr || frameWidth_ != width_ || frameHeight_ != height_) {
        if (frame_ != nullptr) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        frameWidth_ = frame_ != nullptr ? width_ : 0;
        frameHeight_ = frame_ != nullptr ? height_ : 0;
        // EndFrame's copy must replace the window's pixels; with blending on, translucent pixels
        // in the frame would mix with the black beneath.
        if (frame_ != nullptr) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    // Without a frame texture the frame is drawn straight to the window; only SavePng loses out.
    if (frame_ != nullptr && SDL_SetRenderTarget(renderer_, frame_) != 0) {
        // Dropping the texture makes EndFrame take its direct path, and the next BeginFrame tries
        // again with a new one.
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        frameWidth_ = frameHeight_ = 0;
    }
}

void SdlCanvasRenderer::BeginFrame(engine::Color clear) {
    if (renderer_ == nullptr) return;
    // A target left over from a frame that was not ended would make RefreshSize read the texture's
    // size, not the window's, and a resize would go unnoticed.
    if (SDL_GetRenderTarget(renderer_) != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    RefreshSize();
    UseFrameTexture();
    // SDL keeps the clip rectangle with the target, so it is reset after the target has been
    // chosen.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlCanvasRenderer::DrawTriangles(const engine::Vertex* vertices, int vertexCount, const int* indices,
                                      int indexCount) {
    if (renderer_ == nullptr || vertices == nullptr || indices == nullptr || vertexCount < 3 || indexCount < 3) return;
    // Drops an incomplete last triangle: 8 indices become 6.
    indexCount -= indexCount % 3;
    vertexScratch_.resize(static_cast<std::size_t>(vertexCount));
    bool allFinite = true;
    for (int i = 0; i < vertexCount; ++i) {
        const engine::Vertex& in = vertices[i];
        SDL_Vertex& out = vertexScratch_[static_cast<std::size_t>(i)];
        out.position = {ClampCoordinate(in.position.x), ClampCoordinate(in.position.y)};
        out.color = {ToByte(in.color.r), ToByte(in.color.g), ToByte(in.color.b), ToByte(in.color.a)};
        out.tex_coord = {0.0f, 0.0f};
        allFinite = allFinite && IsFinite(out.position);
    }
    // SDL refuses a whole batch over one bad index or NaN corner; only the triangles touching one are dropped.
    const auto badIndex = [&](int index) {
        // The range test comes first because the second test indexes the scratch array. While all
        // vertices are finite the position lookup is skipped.
        return index < 0 || index >= vertexCount ||
               (!allFinite && !IsFinite(vertexScratch_[static_cast<std::size_t>(index)].position));
    };
    // A batch without bad indices is drawn from the caller's array, with no copy.
    bool clean = true;
    for (int i = 0; i < indexCount && clean; ++i) clean = !badIndex(indices[i]);
    const int* drawIndices = indices;
    int drawCount = indexCount;
    // Copies the good triangles only. With 4 vertices, indices 0 1 2, 2 7 3 shrink to 0 1 2,
    // because 7 is out of range.
    if (!clean) {
        indexScratch_.clear();
        for (int t = 0; t < indexCount; t += 3) {
            if (badIndex(indices[t]) || badIndex(indices[t + 1]) || badIndex(indices[t + 2])) continue;
            indexScratch_.insert(indexScratch_.end(), indices + t, indices + t + 3);
        }
        if (indexScratch_.empty()) return;
        drawIndices = indexScratch_.data();
        drawCount = static_cast<int>(indexScratch_.size());
    }
    SDL_RenderGeometry(renderer_, nullptr, vertexScratch_.data(), vertexCount, drawIndices, drawCount);
}

// Finds the text in the cache or rasterizes, uploads and inserts it. Null means it cannot be
// drawn; a failure is not cached, so the next draw tries again.
const SdlTextCache::Entry* SdlCanvasRenderer::TextEntry(std::string_view utf8, int pixelSize, bool bold) {
    if (const SdlTextCache::Entry* cached = textCache_.Find(utf8, pixelSize, bold)) return cached;
    if (!fonts_.HasFont()) return nullptr;
    // A string_view need not end in a NUL, which the font calls rely on, hence the copy.
    textScratch_.assign(utf8);
    SDL_Surface* surface = fonts_.RenderWhite(textScratch_.c_str(), pixelSize, bold);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size is read before the surface is freed, since the cache entry needs it afterwards.
    const int w = surface->w;
    const int h = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++textRasterCount_;
    return textCache_.Insert(utf8, pixelSize, bold, texture, w, h);
}

void SdlCanvasRenderer::DrawText(std::string_view utf8, engine::Vector2 position, float pixelSize, engine::Color color,
                                 engine::TextAnchor anchor, bool bold) {
    if (renderer_ == nullptr || utf8.empty() || !(color.a > 0.0f)) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    // Size and weight are part of the cache key, colour is not. Rounding to whole pixel sizes lets
    // nearly equal sizes share one entry.
    const SdlTextCache::Entry* entry = TextEntry(utf8, SdlFontSet::ClampPixelSize(pixelSize), bold);
    if (entry == nullptr) return;
    float x = position.x;
    // The position names the top edge's left, middle or right point. For text 101 wide at x = 200,
    // TopCenter starts at 149.5, rounded to 150, and TopRight at 99.
    if (anchor == engine::TextAnchor::TopCenter) x -= static_cast<float>(entry->width) * 0.5f;
    if (anchor == engine::TextAnchor::TopRight) x -= static_cast<float>(entry->width);
    // Whole pixels keep the glyphs as crisp as they were rasterized.
    const SDL_Rect target{static_cast<int>(std::lround(ClampCoordinate(x))),
                          static_cast<int>(std::lround(ClampCoordinate(position.y))), entry->width, entry->height};
    // The modulation multiplies the white glyphs into the wanted colour. It stays on the shared
    // texture, so it has to be set before every copy.
    SDL_SetTextureColorMod(entry->texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(entry->texture, ToByte(color.a));
    SDL_RenderCopy(renderer_, entry->texture, nullptr, &target);
}

// Prefers the size of the cached texture, which is exactly what DrawText would cover. A miss
// measures through the font and adds nothing to the cache.
engine::Vector2 SdlCanvasRenderer::MeasureText(std::string_view utf8, float pixelSize, bool bold) {
    const int size = SdlFontSet::ClampPixelSize(pixelSize);
    if (const SdlTextCache::Entry* cached = textCache_.Find(utf8, size, bold)) {
        return {static_cast<float>(cached->width), static_cast<float>(cached->height)};
    }
    textScratch_.assign(utf8);
    return fonts_.Measure(textScratch_.c_str(), size, bold);
}

void SdlCanvasRenderer::SetClipRect(const std::optional<engine::Rect>& rect) {
    if (renderer_ == nullptr) return;
    // No rectangle means no clipping, unlike an empty rectangle.
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // A rectangle with a NaN or infinite member keeps this zero size, the same result as a
    // negative one, and does not reach the integer casts.
    SDL_Rect clip{0, 0, 0, 0};
    if (std::isfinite(rect->x) && std::isfinite(rect->y) && std::isfinite(rect->width) && std::isfinite(rect->height)) {
        // Covers every pixel the rectangle touches; a negative size clips everything away.
        const float x0 = std::floor(ClampCoordinate(rect->x));
        const float y0 = std::floor(ClampCoordinate(rect->y));
        const float x1 = std::ceil(ClampCoordinate(rect->x + rect->width));
        const float y1 = std::ceil(ClampCoordinate(rect->y + rect->height));
        // For x = 10.4 and width 5.2 the edges are 10.4 and 15.6, widened to 10 and 16, so the
        // clip is 6 wide.
        clip = {static_cast<int>(x0), static_cast<int>(y0), x1 > x0 ? static_cast<int>(x1 - x0) : 0,
                y1 > y0 ? static_cast<int>(y1 - y0) : 0};
    }
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlCanvasRenderer::EndFrame() {
    if (renderer_ == nullptr) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A software renderer's surface is complete once the queue is flushed; there is nothing to
    // present.
    if (output_ == Output::Surface) {
        SDL_RenderFlush(renderer_);
        return;
    }
    if (frame_ != nullptr && SDL_GetRenderTarget(renderer_) == frame_) {
        // The window must be the target again before the copy. It is cleared first because a back
        // buffer's content is undefined after a present; frame_ itself stays untouched for
        // SavePng.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

void SdlCanvasRenderer::Flush() {
    if (renderer_ != nullptr) SDL_RenderFlush(renderer_);
}

bool SdlCanvasRenderer::SavePng(const std::string& path) {
    // Set up front so that each early failure has a message; the writer gets the same string for
    // its own errors.
    saveError_ = "the frame could not be read back";
    if (renderer_ == nullptr) return false;
    SDL_Texture* const previous = SDL_GetRenderTarget(renderer_);
    // After EndFrame the window is the target, so the frame texture is bound again for reading.
    // Without one, whatever target is current gets read.
    if (frame_ != nullptr && previous != frame_ && SDL_SetRenderTarget(renderer_, frame_) != 0) return false;
    int w = 0;
    int h = 0;
    // Asked after the binding, so this is the size of the frame texture and not of a window
    // resized since.
    bool ok = SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0;
    SDL_Surface* surface = ok ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    ok = surface != nullptr &&
         SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    // The caller's target is restored whether or not the read worked, and before the file is
    // written, so a call in mid-frame does not redirect later drawing.
    if (SDL_GetRenderTarget(renderer_) != previous) SDL_SetRenderTarget(renderer_, previous);
    ok = ok && SdlPngWriter::Save(surface, path, &saveError_);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace backends
