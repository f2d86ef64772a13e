#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeBatch.h"

namespace engine {

class GameObject;
class RectTransform;
struct UiDrawContext;

/// How a canvas's scale factor follows the viewport's size.
enum class ScreenMatch {
    WidthOrHeight,  ///< blends width and height matching by `matchWidthOrHeight`
    Expand,         ///< the smaller of the two: the whole reference size fits in the viewport
};

/// A screen overlay for UI. Its object's rect covers the engine's viewport (the screen, or a
/// column of it) in reference units: the rect is the viewport's size divided by the scale factor
/// and the object is scaled by it, so world positions of everything below are screen pixels
/// (origin bottom left). The scale factor blends width and height matching in log space, so a
/// half-way match treats a viewport twice as wide and half as tall as the reference as the
/// reference size.
class Canvas final : public Component, public IOverlayDrawer {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};         ///< the design size in reference pixels
    ScreenMatch screenMatch = ScreenMatch::WidthOrHeight;  ///< how the scale factor is chosen
    float matchWidthOrHeight = 0.5f;  ///< 0 scales with the width, 1 with the height, between blends
    int sortingOrder = 0;             ///< higher canvases draw later and receive pointer presses first

    /// Screen pixels per reference pixel for the current screen.
    [[nodiscard]] float ScaleFactor() const;
    /// The canvas root's rect.
    [[nodiscard]] RectTransform* RootRect() const { return rect_.Get(); }
    /// Places the root so that it covers the viewport (cheap when nothing changed).
    void UpdateRoot();
    /// The topmost pointer target under a screen point (bottom-left pixels), or null.
    [[nodiscard]] GameObject* Raycast(Vector2 screenPoint);

    /// The sorting order.
    [[nodiscard]] int OverlaySortKey() const override { return sortingOrder; }
    /// Lays out and draws the canvas in hierarchy order, clipping scroll viewports.
    void DrawOverlay(IRenderer& renderer) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LayoutTree(GameObject& obj, const engine::Rect& rect);
    void DrawTree(GameObject& obj, const engine::Rect* rect, const std::optional<engine::Rect>& clip,
                  UiDrawContext& context);
    GameObject* RaycastTree(GameObject& obj, const engine::Rect* rect, Vector2 point);
    [[nodiscard]] engine::Rect ScreenRectOf(const RectTransform& rect, const engine::Rect& localRect) const;
    /// Lays out a child's rect inside its parent's and returns the child's local rect (null when it has none).
    static RectTransform* LayoutChild(GameObject& child, const engine::Rect* parentRect, engine::Rect& childRect);

    Ref<RectTransform> rect_;
    ShapeBatch batch_;
    bool registered_ = false;
};

}  // namespace engine
