#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Camera;
class RectTransform;
class Button;
}  // namespace engine

namespace game {

/// Small shared services: visible-area size, bounds of sprite and UI trees, screen-point
/// picking, frame-delayed calls, button grey-out and the default display name. World units
/// unless said otherwise; screen positions are pixels with the origin at the bottom left.
class MyUtils {
public:
    /// The main camera, cached and fetched again once it is gone.
    [[nodiscard]] static engine::Camera* MainCamera();
    /// Width and height of the view in world units (the viewport's part of the screen), computed anew at every call.
    [[nodiscard]] static engine::Vector2 WindowSizeInWorld();
    /// Whether a world point lies in the view enlarged by `offset` (borders count as inside; depth ignored).
    [[nodiscard]] static bool IsInCameraView(engine::Vector3 pos, float offset);
    /// Size in world units of a UI rectangle.
    [[nodiscard]] static engine::Vector2 GetRectSzInWorld(const engine::RectTransform& rt);
    /// World bounds of one UI rectangle (from its four world corners).
    [[nodiscard]] static engine::Bounds GetRectBounds(const engine::RectTransform& rt);
    /// Bounds of the union of the UI rectangles of an object tree (every object needs a rectangle).
    [[nodiscard]] static engine::Bounds GetRectBoundsRecursive(engine::GameObject& obj);
    /// Size of GetRectBoundsRecursive.
    [[nodiscard]] static engine::Vector2 GetRectSizeRecursive(engine::GameObject& obj);
    /// Bounds of the union of the sprites of an object tree, active or not.
    [[nodiscard]] static engine::Bounds GetSpriteBoundsRecursive(engine::GameObject& obj);
    /// Size of GetSpriteBoundsRecursive.
    [[nodiscard]] static engine::Vector2 GetSpriteSizeRecursive(engine::GameObject& obj);
    /// Union of two bounds; a zero-size bounds counts as empty whatever its centre.
    [[nodiscard]] static engine::Bounds UnionBounds(engine::Bounds b1, const engine::Bounds& b2);
    /// The angle moved by whole turns into [min, max] (the range must be at least 360 wide).
    [[nodiscard]] static float WrapAngle(float angle, float min, float max);
    /// Objects whose 2D colliders on the masked layers lie under a screen point.
    [[nodiscard]] static std::vector<engine::GameObject*> ScreenPointRaycast2DAll(engine::Vector2 screenPoint,
                                                                                  uint32_t layerMask);
    /// The first such object, or null.
    [[nodiscard]] static engine::GameObject* ScreenPointRaycast2D(engine::Vector2 screenPoint, uint32_t layerMask);
    /// The topmost UI element under a screen point, or null.
    [[nodiscard]] static engine::GameObject* ScreenPointRaycastUI(engine::Vector2 screenPoint);
    /// Runs `action` once `frameCount` frames have passed, on a routine owned by `component`
    /// (never, if that component's object is deactivated or destroyed first).
    static void FrameDelayExec(engine::Component& component, int frameCount, std::function<void()> action);
    /// The local depth a template gives its root, read from a copy built under a switched-off
    /// holder below `owner` (so none of its components wakes) and thrown away at the frame's end.
    [[nodiscard]] static float TemplateRootDepth(engine::Component& owner, const engine::Template& tmpl);
    /// "Guest" followed by six digits.
    [[nodiscard]] static std::string RandomUserName();
    /// Makes a button usable (full colour, animated, pressable) or greyed out and inert; it stays visible.
    static void SetBtnActive(engine::Button& btn, bool isActive);
    /// Writes "prefix: (x; y)" to the log.
    static void Log(engine::Vector2 v, std::string_view prefix);
    /// Writes "prefix: (x; y; z)" to the log.
    static void Log(engine::Vector3 v, std::string_view prefix);
    /// Asks the program to quit.
    static void QuitGame();
    /// Debug outline of a circle in `res` segments (drawn only when debug outlines are switched on).
    static void DrawGizmos_Circle(engine::Vector3 center, float radius, int res, engine::Color color);
    /// Debug outline of a bounds rectangle at depth 0.
    static void DrawGizmos_2DBounds(const engine::Bounds& bounds, engine::Color color);

    /// The line texts Log writes (for tests); formatting is shared with Log.
    [[nodiscard]] static std::string FormatLog(engine::Vector2 v, std::string_view prefix);
    [[nodiscard]] static std::string FormatLog(engine::Vector3 v, std::string_view prefix);

private:
    static engine::Routine WaitFramesThenRun(int64_t startFrame, int frameCount, std::function<void()> action);

    static inline constinit thread_local engine::Ref<engine::Camera> s_mainCamera;
};

}  // namespace game
