/*
 * Helpers for view size, bounds, picking, delayed calls and button looks, with no state but a
 * camera cached per thread. The view and 2D picking methods start from MainCamera and give zero,
 * false, null or an empty list when there is no camera. The tree measurements recurse through the
 * children and join the results with UnionBounds, which lets objects without a rectangle or sprite
 * drop out.
 */
#include "game/util/MyUtils.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/data/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/UIGrayscale.h"

namespace game {

engine::Camera* MyUtils::MainCamera() {
    // Kept per thread, but a thread may run another game meanwhile (the day's board plays a run in one of its
    // own): a camera of that game is not this one's, and its view would change what this game does.
    if (!s_mainCamera || &s_mainCamera->engine() != engine::Engine::Current()) s_mainCamera = engine::Camera::Main();
    return s_mainCamera.Get();
}

engine::Vector2 MyUtils::WindowSizeInWorld() {
    engine::Camera* cam = MainCamera();
    if (!cam || !engine::Engine::Current()) return {0.0f, 0.0f};
    // The viewport's part of the screen: on a wide screen the column played in, not what beside it shows.
    return cam->ScreenSizeInWorld();
}

bool MyUtils::IsInCameraView(engine::Vector3 pos, float offset) {
    engine::Camera* cam = MainCamera();
    if (!cam) return false;
    const engine::Vector2 size = WindowSizeInWorld();
    const engine::Vector3 c = cam->transform().Position();
    // The left edge already lies offset outside the view, so the right one needs offset twice:
    // with the camera at x 0, a width of 10 and an offset of 1, the range is -6 to 6.
    const float left = c.x - size.x / 2.0f - offset;
    const float right = left + size.x + 2.0f * offset;
    const float bottom = c.y - size.y / 2.0f - offset;
    const float top = bottom + size.y + 2.0f * offset;
    return left <= pos.x && pos.x <= right && bottom <= pos.y && pos.y <= top;
}

engine::Vector2 MyUtils::GetRectSzInWorld(const engine::RectTransform& rt) {
    engine::Engine* e = engine::Engine::Current();
    const float viewportWidth = e ? e->Viewport().width : 0.0f;
    if (viewportWidth <= 0.0f) return {0.0f, 0.0f};
    const float k = WindowSizeInWorld().x / viewportWidth;  // world units per pixel
    const engine::Vector3 s = rt.transform().LossyScale();
    // A view 10 units wide over 1000 pixels gives k = 0.01, so a rectangle 200 wide with scale 2
    // measures 4 units. The horizontal factor serves for the height too, which relies on square
    // pixels.
    return {rt.Width() * k * s.x, rt.Height() * k * s.y};
}

engine::Bounds MyUtils::GetRectBounds(const engine::RectTransform& rt) {
    engine::Vector3 corners[4];
    rt.GetWorldCorners(corners);
    // Starts from a real corner and takes the extremes over all four, so a rotated or mirrored
    // rectangle still gets the upright box around it; depth is dropped to 0.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::fmin(minX, c.x);
        maxX = std::fmax(maxX, c.x);
        minY = std::fmin(minY, c.y);
        maxY = std::fmax(maxY, c.y);
    }
    return {{(minX + maxX) / 2.0f, (minY + maxY) / 2.0f, 0.0f}, {maxX - minX, maxY - minY, 0.0f}};
}

engine::Bounds MyUtils::GetRectBoundsRecursive(engine::GameObject& obj) {
    engine::Bounds b;
    if (auto* rt = obj.GetComponent<engine::RectTransform>()) b = GetRectBounds(*rt);
    for (const auto& child : obj.Children()) b = UnionBounds(b, GetRectBoundsRecursive(*child));
    return b;
}

engine::Vector2 MyUtils::GetRectSizeRecursive(engine::GameObject& obj) {
    const engine::Bounds b = GetRectBoundsRecursive(obj);
    return {b.size.x, b.size.y};
}

engine::Bounds MyUtils::GetSpriteBoundsRecursive(engine::GameObject& obj) {
    engine::Bounds b;
    if (auto* sr = obj.GetComponent<engine::SpriteRenderer>()) b = sr->WorldBounds();
    for (const auto& child : obj.Children()) b = UnionBounds(b, GetSpriteBoundsRecursive(*child));
    return b;
}

engine::Vector2 MyUtils::GetSpriteSizeRecursive(engine::GameObject& obj) {
    const engine::Bounds b = GetSpriteBoundsRecursive(obj);
    return {b.size.x, b.size.y};
}

engine::Bounds MyUtils::UnionBounds(engine::Bounds b1, const engine::Bounds& b2) {
    // An empty box must not be encapsulated, as its centre would stretch the result: an empty one
    // at x 0 joined with 100 to 110 has to give 100 to 110, not 0 to 110. If both are empty, b2 is
    // returned.
    if (engine::Vector3::ApproxEqual(b1.size, {0.0f, 0.0f, 0.0f})) return b2;
    if (!engine::Vector3::ApproxEqual(b2.size, {0.0f, 0.0f, 0.0f})) b1.Encapsulate(b2);
    return b1;
}

// The range test is written negated so that a NaN limit also fails it and the angle comes back
// unchanged.
float MyUtils::WrapAngle(float angle, float min, float max) {
    // The plain loop would never end for an infinite angle or a range under a full turn;
    // such a call returns its angle unchanged instead of hanging.
    if (!std::isfinite(angle) || !(max - min >= 360.0f)) return angle;
    // Jumps by all the missing turns at once: -725 into [0, 360] lacks 725, which rounds up to 3
    // turns and gives 355. The loops further down only correct what float rounding leaves over.
    if (angle < min) angle += 360.0f * std::ceil((min - angle) / 360.0f);
    if (angle > max) angle -= 360.0f * std::ceil((angle - max) / 360.0f);
    while (angle < min) angle += 360.0f;
    while (angle > max) angle -= 360.0f;
    return angle;
}

std::vector<engine::GameObject*> MyUtils::ScreenPointRaycast2DAll(engine::Vector2 screenPoint, uint32_t layerMask) {
    std::vector<engine::GameObject*> out;
    engine::Camera* cam = MainCamera();
    engine::Engine* e = engine::Engine::Current();
    if (!cam || !e) return out;
    const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
    std::vector<engine::RaycastHit2D> hits;
    e->physics().RaycastAll({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y},
                            std::numeric_limits<float>::max(), layerMask, hits);
    // One entry is added per hit, so an object hit through several colliders appears as often.
    for (const auto& hit : hits) out.push_back(&hit.collider->gameObject());
    return out;
}

engine::GameObject* MyUtils::ScreenPointRaycast2D(engine::Vector2 screenPoint, uint32_t layerMask) {
    engine::Camera* cam = MainCamera();
    engine::Engine* e = engine::Engine::Current();
    if (!cam || !e) return nullptr;
    const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
    const auto hit = e->physics().Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y},
                                          std::numeric_limits<float>::max(), layerMask);
    return hit ? &hit->collider->gameObject() : nullptr;
}

engine::GameObject* MyUtils::ScreenPointRaycastUI(engine::Vector2 screenPoint) {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->ui().RaycastTopmost(screenPoint) : nullptr;
}

void MyUtils::FrameDelayExec(engine::Component& component, int frameCount, std::function<void()> action) {
    // The current frame is read here, at the call, so the delay counts from the request and not
    // from when the routine first runs.
    component.StartRoutine(WaitFramesThenRun(component.engine().FrameCount(), frameCount, std::move(action)));
}

// The parameters are taken by value because the coroutine outlives the call; references could
// dangle once it is suspended.
engine::Routine MyUtils::WaitFramesThenRun(int64_t startFrame, int frameCount, std::function<void()> action) {
    // Asked for 3 frames at frame 100, it goes on once the counter reaches 103; a count of 0 or
    // less is met at the first check.
    co_await engine::WaitUntil{
        [startFrame, frameCount] { return engine::Engine::Current()->FrameCount() - startFrame >= frameCount; }};
    if (action) action();
}

float MyUtils::TemplateRootDepth(engine::Component& owner, const engine::Template& tmpl) {
    engine::Engine& e = owner.engine();
    engine::GameObject& holder = e.CreateObject("TemplateDepthProbe", &owner.transform());
    holder.SetActive(false);
    // The copy hangs below the holder, so destroying the holder removes both; the depth is read
    // before that.
    const float depth = e.Instantiate(tmpl, &holder.transform()).transform().LocalPosition().z;
    e.Destroy(holder);
    return depth;
}

std::string MyUtils::RandomUserName() {
    // Both limits have six digits, so no padding is needed.
    return "Guest" + std::to_string(engine::Random::Global().Range(100000, 999999));
}

void MyUtils::SetBtnActive(engine::Button& btn, bool isActive) {
    btn.interactable = isActive;
    engine::GameObject& obj = btn.gameObject();
    if (auto* effect = obj.GetComponent<EffectButtonClick>()) effect->SetInteractable(isActive);
    // Passing false leaves out hidden children, so a part that is inactive now keeps the look it
    // had.
    for (UIGrayscale* g : obj.GetComponentsInChildren<UIGrayscale>(false)) g->grayscale = isActive ? 0.0f : 1.0f;
    for (engine::Animator* a : obj.GetComponentsInChildren<engine::Animator>(false)) a->SetEnabled(isActive);
}

std::string MyUtils::FormatLog(engine::Vector2 v, std::string_view prefix) {
    std::ostringstream s;
    s << prefix << ": (" << v.x << "; " << v.y << ")";
    return s.str();
}

std::string MyUtils::FormatLog(engine::Vector3 v, std::string_view prefix) {
    std::ostringstream s;
    s << prefix << ": (" << v.x << "; " << v.y << "; " << v.z << ")";
    return s.str();
}

void MyUtils::Log(engine::Vector2 v, std::string_view prefix) {
    engine::log::Debug("game", FormatLog(v, prefix));
}

void MyUtils::Log(engine::Vector3 v, std::string_view prefix) {
    engine::log::Debug("game", FormatLog(v, prefix));
}

void MyUtils::QuitGame() {
    if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit();
}

void MyUtils::DrawGizmos_Circle(engine::Vector3 center, float radius, int res, engine::Color color) {
    if (res <= 0) return;
    const float step = 2.0f * engine::kPi / static_cast<float>(res);
    for (int i = 0; i < res; ++i) {
        // Each segment ends at the angle where the next begins, and the last ends at a full turn,
        // which closes the ring; 4 segments give a square.
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        engine::DebugDraw::AddLine({center.x + radius * std::cos(a0), center.y + radius * std::sin(a0), center.z},
                                   {center.x + radius * std::cos(a1), center.y + radius * std::sin(a1), center.z},
                                   color);
    }
}

void MyUtils::DrawGizmos_2DBounds(const engine::Bounds& bounds, engine::Color color) {
    const engine::Vector3 mn = bounds.Min(), mx = bounds.Max();
    const engine::Vector3 p[4] = {{mn.x, mn.y, 0}, {mx.x, mn.y, 0}, {mx.x, mx.y, 0}, {mn.x, mx.y, 0}};
    // The corners run round the box in order, and the modulo joins corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) engine::DebugDraw::AddLine(p[i], p[(i + 1) % 4], color);
}

}  // namespace game
