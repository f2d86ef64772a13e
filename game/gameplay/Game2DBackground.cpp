/*
 * Picks a random backdrop picture and fits it to the whole screen, as a UI image or a world sprite
 * depending on m_space. ChangeSprite and a changed screen size both go through ResizeImage, which
 * hands over to the fit for that space.
 */
#include "game/gameplay/Game2DBackground.h"

#include <algorithm>

#include "engine/data/Random.h"
#include "engine/render/Camera.h"
#include "game/util/MyUtils.h"

namespace game {

void Game2DBackground::Awake() {
    image = GetComponent<engine::Image>();
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    rectTransform = GetComponent<engine::RectTransform>();
}

void Game2DBackground::ChangeSprite() {
    if (!m_sprites.empty()) {
        const int index = engine::Random::Global().Range(0, static_cast<int>(m_sprites.size()));
        const std::shared_ptr<const engine::Sprite>& picture = m_sprites[static_cast<size_t>(index)];
        if (m_space == Space::Screen) {
            if (engine::Image* img = image.Get()) img->sprite = picture;
        } else if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) {
            renderer->sprite = picture;
        }
    }
    // Runs even when there is no picture to choose from, since a new picture may have another
    // shape and the current one still needs fitting.
    ResizeImage();
}

void Game2DBackground::Update() {
    if (engine().ScreenWidth() != fittedWidth || engine().ScreenHeight() != fittedHeight) ResizeImage();
}

void Game2DBackground::ResizeImage() {
    // Noted before the fit, so one that returns early is not tried again every frame, only at the
    // next size change or ChangeSprite.
    fittedWidth = engine().ScreenWidth();
    fittedHeight = engine().ScreenHeight();
    if (m_space == Space::Screen) {
        ResizeOnScreen();
    } else {
        ResizeInWorld();
    }
}

void Game2DBackground::ResizeOnScreen() {
    // The image adds its rectangle when it wakes, which may come after this component's Awake.
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    const auto w = static_cast<float>(engine().ScreenWidth());
    const auto h = static_cast<float>(engine().ScreenHeight());
    engine::Vector2 size{w, h};
    const engine::Image* img = image.Get();
    const float pictureWidth = img ? img->PreferredWidth() : 0.0f;
    const float pictureHeight = img ? img->PreferredHeight() : 0.0f;
    // A picture without a shape (none, or of zero height) cannot be covered evenly; it fills.
    if (m_mode == Mode::Cover && pictureWidth > 0.0f && pictureHeight > 0.0f && h > 0.0f) {
        const float a = pictureWidth / pictureHeight;
        const float s = w / h;
        // One side matches the screen and the other overshoots. On a 1000 by 500 screen (s = 2), a
        // square picture (a = 1) becomes 1000 by 1000, and one with a = 4 becomes 2000 by 500.
        size = a > s ? engine::Vector2{a / s * w, h} : engine::Vector2{w, s / a * h};
    }
    const engine::Vector3 scale = rect->transform().LossyScale();
    rect->SetAnchoredPosition({0.0f, 0.0f});
    // The size is in screen pixels but the delta is in local units: at scale 2, 1000 pixels need
    // 500. A zero scale is not divided by.
    rect->SetSizeDelta({scale.x != 0.0f ? size.x / scale.x : size.x, scale.y != 0.0f ? size.y / scale.y : size.y});
}

void Game2DBackground::ResizeInWorld() {
    // Back to scale 1 before measuring, or the bounds would include the previous fit and the new
    // ratios would be wrong.
    transform().SetLocalScale(engine::Vector3::One());
    const engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer) return;
    const engine::Bounds bounds = renderer->WorldBounds();
    // A picture of no size would need an infinite scale; it stays at scale 1.
    if (bounds.size.x <= 0.0f || bounds.size.y <= 0.0f) return;
    const engine::Camera* cam = MyUtils::MainCamera();
    if (!cam) return;
    // The whole screen, not only the view: a column's sides show the backdrop too.
    const engine::Rect seen = cam->ViewRectFor(engine().ScreenWidth(), engine().ScreenHeight());
    const float ax = seen.width / bounds.size.x;
    const float ay = seen.height / bounds.size.y;
    if (m_mode == Mode::Fill) {
        transform().SetLocalScale({ax, ay, 1.0f});
    } else {
        // The larger ratio covers both sides: a 5 by 5 picture in a 10 by 20 view gives 2 and 4,
        // so it is drawn 20 by 20.
        const float m = std::max(ax, ay);
        transform().SetLocalScale({m, m, m});
    }
}

}  // namespace game
