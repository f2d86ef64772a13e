/*
 * Maps between screen pixels, world units and surface pixels for an orthographic view. The
 * conversions share one scale, PixelsPerUnit(), taken from the height alone and applied to both
 * axes, so a wider screen shows more world instead of stretching it. Rotation never enters: only
 * the transform's position shifts the result. ScreenSizeInWorld() keeps its last answer in the
 * mutable screenSize_, so even this const query writes to the camera. Enabling and disabling add
 * and remove the camera in the render system, which Main() asks for its pick.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/compat/BitCast.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Degenerate sizes would divide by zero; clamp them so every query stays finite.
constexpr float kMinOrthoSize = 1e-4f;

// A zero or negative side counts as one pixel, which keeps divisions by it finite.
int SafeSide(int pixels) {
    return std::max(pixels, 1);
}

}  // namespace

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    return engine ? engine->render().MainCamera() : nullptr;
}

float Camera::Aspect() const {
    const Engine& e = engine();
    return static_cast<float>(SafeSide(e.ScreenWidth())) / static_cast<float>(SafeSide(e.ScreenHeight()));
}

// With orthographicSize 5, a height of 1080 gives 1080 / (2 * 5) = 108 pixels per unit.
float Camera::PixelsPerUnit(int height) const {
    return static_cast<float>(SafeSide(height)) / (2.0f * std::max(orthographicSize, kMinOrthoSize));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPx) const {
    const Engine& e = engine();
    const float w = static_cast<float>(SafeSide(e.ScreenWidth())), h = static_cast<float>(SafeSide(e.ScreenHeight()));
    const float ppu = PixelsPerUnit(e.ScreenHeight());
    const Vector3 cam = transform().Position();
    // On a 1920x1080 screen at 108 pixels per unit, x = 1500 lies (1500 - 960) / 108 = 5 units
    // right of the camera.
    return {cam.x + (screenPx.x - w * 0.5f) / ppu, cam.y + (screenPx.y - h * 0.5f) / ppu, cam.z + screenPx.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Engine& e = engine();
    const float w = static_cast<float>(SafeSide(e.ScreenWidth())), h = static_cast<float>(SafeSide(e.ScreenHeight()));
    const float ppu = PixelsPerUnit(e.ScreenHeight());
    const Vector3 cam = transform().Position();
    return {(world.x - cam.x) * ppu + w * 0.5f, (world.y - cam.y) * ppu + h * 0.5f, world.z - cam.z};
}

Ray Camera::ScreenPointToRay(Vector2 screenPx) const {
    return {ScreenToWorldPoint(Vector3{screenPx, 0.0f}), {0.0f, 0.0f, 1.0f}};
}

Rect Camera::ViewRect() const {
    const Rect vp = engine().Viewport();
    const Vector3 p0 = ScreenToWorldPoint({vp.x, vp.y, 0.0f});
    const Vector3 p1 = ScreenToWorldPoint({vp.x + vp.width, vp.y + vp.height, 0.0f});
    return {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
}

Rect Camera::ViewRectFor(int width, int height) const {
    const float halfH = std::max(orthographicSize, kMinOrthoSize);
    const float halfW = halfH * static_cast<float>(SafeSide(width)) / static_cast<float>(SafeSide(height));
    const Vector3 cam = transform().Position();
    return {cam.x - halfW, cam.y - halfH, 2.0f * halfW, 2.0f * halfH};
}

Vector2 Camera::ScreenSizeInWorld() const {
    const uint32_t version = transform().WorldVersion();
    // Compared as bits because a NaN size never equals itself as a float and would force a
    // recomputation on each call.
    const auto orthographicBits = compat::BitCast<uint32_t>(orthographicSize);
    const Rect viewport = engine().Viewport();
    ScreenSizeCache& c = screenSize_;
    if (c.worldVersion != version || c.orthographicBits != orthographicBits || c.viewport.x != viewport.x ||
        c.viewport.y != viewport.y || c.viewport.width != viewport.width || c.viewport.height != viewport.height) {
        // Through ViewRect, so the figure is the very one a caller working it out would get.
        const Rect view = ViewRect();
        c = {version, orthographicBits, viewport, {std::fabs(view.width), std::fabs(view.height)}};
    }
    return c.size;
}

Affine2D Camera::WorldToSurface(int width, int height) const {
    const float ppu = PixelsPerUnit(height);
    const Vector3 cam = transform().Position();
    // Surface pixels grow downwards, so y is mirrored about the surface's middle.
    const float cx = static_cast<float>(SafeSide(width)) * 0.5f, cy = static_cast<float>(SafeSide(height)) * 0.5f;
    // For an 800x600 surface, size 3 and a camera at (2, 1), the scale is 100 and the offsets are
    // 200 and 400, so the camera's own position lands on the middle, (400, 300).
    return {ppu, 0.0f, 0.0f, -ppu, cx - cam.x * ppu, cy + cam.y * ppu};
}

void Camera::OnEnable() {
    engine().render().RegisterCamera(*this);
}

// The render system's list holds plain pointers, so a camera must leave it once disabled.
void Camera::OnDisable() {
    engine().render().UnregisterCamera(*this);
}

}  // namespace engine
