#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// A background picture chosen at random and scaled to fill or cover the screen (a UI image) or
/// the world area the whole screen shows (a sprite), so beside a viewport column it frames the view
/// too. It is never moved: it follows the view by where it sits. A resized screen fits it again.
class Game2DBackground : public engine::Component {
public:
    /// Where the picture lives.
    enum class Space : int32_t {
        World = 0,   ///< a sprite in the scene, fitted to the world area the screen shows
        Screen = 1,  ///< a UI image, fitted to the screen in pixels
    };
    /// How the picture is fitted.
    enum class Mode : int32_t {
        Fill = 0,   ///< stretched to the exact size, ignoring the picture's shape
        Cover = 1,  ///< scaled evenly until the area is covered, the excess cropped
    };

    Space m_space = Space::World;                                  ///< where the picture lives
    Mode m_mode = Mode::Cover;                                     ///< how it is fitted
    std::vector<std::shared_ptr<const engine::Sprite>> m_sprites;  ///< the candidate pictures

    /// Picks a new random picture (when there is any) and fits it.
    void ChangeSprite();
    /// Fits the current picture again.
    void ResizeImage();

private:
    void Awake() override;
    void Start() override { ChangeSprite(); }
    void Update() override;

    void ResizeOnScreen();
    void ResizeInWorld();

    engine::Ref<engine::Image> image;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::RectTransform> rectTransform;
    int fittedWidth = -1;  // the screen the picture was last fitted to, pixels
    int fittedHeight = -1;
};

}  // namespace game
