/*
 * Builds UI objects in code, from small helpers stacked on each other. MakeRect creates the child
 * object and its rectangle, MakeImage and MakeText put one graphic on it, and MakeButton combines
 * these into a small tree. The helpers that create objects return references, so a caller can
 * adjust the result further.
 */
#include "game/look/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/Palette.h"

namespace game::kit {

void FitCanvas(engine::Canvas& canvas) {
    // On a 1080 x 2400 viewport the scales are 1 by width and 1.25 by height. The smaller, 1,
    // keeps the full width visible and leaves 480 reference pixels of extra height.
    canvas.referenceResolution = {1080.0f, 1920.0f};
    // The smaller of the two scales, chosen anew at every size: a window resized live keeps it right.
    canvas.screenMatch = engine::ScreenMatch::Expand;
}

engine::GameObject& MakeCanvas(engine::Engine& engine, const std::string& name, int sortingOrder,
                               engine::GameObject* parent) {
    engine::GameObject& obj = engine.CreateObject(name, parent != nullptr ? &parent->transform() : nullptr);
    obj.AddComponent<engine::RectTransform>();
    auto& canvas = obj.AddComponent<engine::Canvas>();
    FitCanvas(canvas);
    canvas.sortingOrder = sortingOrder;
    return obj;
}

engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, const Place& place) {
    engine::GameObject& obj = parent.engine().CreateObject(name, &parent.transform());
    auto& rt = obj.AddComponent<engine::RectTransform>();
    // Where the anchors differ, sizeDelta is added to the span between them. Place::Stretch(10)
    // gives -20, so a parent 300 wide yields a rectangle 280 wide.
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    rt.pivot = place.pivot;
    return obj;
}

engine::Image& MakeImage(engine::GameObject& parent, const std::string& name, const Place& place, engine::Color color,
                         std::shared_ptr<const engine::Sprite> sprite) {
    engine::GameObject& obj = MakeRect(parent, name, place);
    auto& img = obj.AddComponent<engine::Image>();
    img.color = color;
    img.sprite = std::move(sprite);
    return img;
}

engine::Image& MakeScreenCover(engine::GameObject& parent, const std::string& name, engine::Color color) {
    engine::Image& img = MakeImage(parent, name, Place::Stretch(), color);
    // MakeRect has already added the RectTransform, so the lookup finds it. Anchors alone would
    // stretch the cover only over its parent; this flag extends it to the whole screen.
    img.gameObject().GetComponent<engine::RectTransform>()->coversScreen = true;
    return img;
}

engine::Text& MakeText(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                       float fontSize, engine::Color color, engine::TextAlignment alignment, bool bold) {
    engine::GameObject& obj = MakeRect(parent, name, place);
    auto& t = obj.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
    return t;
}

std::shared_ptr<const engine::Sprite> RoundedSprite(float cornerRadius) {
    // The shape is defined on a 1 x 1 picture and takes its final size from the image that shows
    // it. The radius is a fraction, so corners grow with the smaller side: 0.28 on a 100-pixel
    // side gives 28.
    engine::Shape s;
    s.kind = engine::ShapeKind::RoundedRect;
    s.cornerRadius = cornerRadius;
    return engine::Sprite::FromShape("rounded", {1.0f, 1.0f}, s);
}

std::shared_ptr<const engine::Sprite> CircleSprite() {
    return engine::Sprite::FromShape("circle", {1.0f, 1.0f}, engine::ShapeKind::Ellipse);
}

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& label, engine::Color color, engine::Color shade,
                           std::function<void()> onClick, float fontSize) {
    engine::GameObject& obj = MakeRect(parent, name, place);
    // A darker copy below the face gives the button its chunky, pressable look; presses land
    // on the face and bubble up to the button on the root.
    MakeImage(obj, "Shade", {{0, 0}, {1, 1}, {0, -12}, {0, 0}, {0.5f, 0.5f}}, shade, RoundedSprite()).raycastTarget =
        false;
    // Created after the shade so that it draws over it, leaving the 12-pixel strip below visible.
    engine::Image& face = MakeImage(obj, "Face", Place::Stretch(), color, RoundedSprite());
    // The button sits on the root, which has no graphic of its own, so the face is named as its
    // target graphic.
    auto& button = obj.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    // An empty function is never registered, so a button may be made without an action and get its
    // listener later.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    obj.AddComponent<EffectButtonClick>();
    // An empty label creates no text object, which leaves the face free for other content such as
    // an icon.
    if (!label.empty()) {
        MakeText(obj, "Label", Place::Stretch(), label, fontSize, palette::kText, engine::TextAlignment::MiddleCenter,
                 true);
    }
    return button;
}

}  // namespace game::kit
