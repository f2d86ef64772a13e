/*
 * Builds the menu's icon buttons and the two plain icons drawn for them. MakeIconButton stacks a
 * shade, a face and an icon as children of one object and puts the button and press effect on that
 * parent. IconOf later finds the icon again by its child name, so the two functions must agree on
 * it. The icon sprites are made on first use and shared afterwards, without the drop shadow that
 * MakeIcon adds.
 */
#include "game/look/MenuKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/Palette.h"
#include "game/look/SpriteBuilder.h"
#include "game/look/UIGrayscale.h"

namespace game::menukit {

using kit::Place;

sprites::SpritePtr IconPlay() {
    static const sprites::SpritePtr sprite = [] {
        sprites::SpriteBuilder b("IconPlay", {1.0f, 1.0f});
        // Moved right by 0.06 because a triangle's centre of mass lies nearer its base, here the
        // left side, than the middle of its box.
        b.Triangle({0.06f, 0.0f}, {0.86f, 0.78f}, engine::Color::FromHex(0xFFFFFF), -90.0f);
        return b.Build();
    }();
    return sprite;
}

sprites::SpritePtr IconClose() {
    static const sprites::SpritePtr sprite = [] {
        sprites::SpriteBuilder b("IconClose", {1.0f, 1.0f});
        const engine::Color white = engine::Color::FromHex(0xFFFFFF);
        b.Pill({-0.3f, -0.3f}, {0.3f, 0.3f}, 0.2f, white);
        b.Pill({-0.3f, 0.3f}, {0.3f, -0.3f}, 0.2f, white);
        return b.Build();
    }();
    return sprite;
}

engine::Button& MakeIconButton(engine::GameObject& parent, const std::string& name, const Place& place,
                               engine::Color face, engine::Color shade, const sprites::SpritePtr& icon, float iconScale,
                               std::function<void()> onClick, bool round) {
    const sprites::SpritePtr shape = round ? kit::CircleSprite() : kit::RoundedSprite();
    engine::GameObject& obj = kit::MakeRect(parent, name, place);
    // A darker copy below the face gives the button its pressable look; presses land on the face.
    engine::Image& shadeImg =
        kit::MakeImage(obj, "Shade", {{0, 0}, {1, 1}, {0, -12}, {0, 0}, {0.5f, 0.5f}}, shade, shape);
    shadeImg.raycastTarget = false;
    engine::Image& faceImg = kit::MakeImage(obj, "Face", Place::Stretch(), face, shape);
    // The shorter side keeps the icon square and inside the button: 160 x 120 with a scale of 0.5
    // gives 60 x 60. It reads the place's size, not a laid-out rect, so that size must hold real
    // dimensions.
    const float side = place.size.x < place.size.y ? place.size.x : place.size.y;
    engine::Image& iconImg = kit::MakeImage(
        obj, "Icon", Place::At({0.5f, 0.5f}, {0, 0}, {side * iconScale, side * iconScale}), palette::kText, icon);
    iconImg.raycastTarget = false;
    for (engine::Image* img : {&shadeImg, &faceImg, &iconImg}) img->gameObject().AddComponent<UIGrayscale>();
    auto& button = obj.AddComponent<engine::Button>();
    button.targetGraphic = &faceImg;
    if (onClick) button.onClick.AddListener(std::move(onClick));
    // Sits on the parent, so its scaling shrinks all three images together.
    obj.AddComponent<EffectButtonClick>();
    return button;
}

// Looks at direct children only and returns null when none is called "Icon".
engine::Ref<engine::Image> IconOf(const engine::Button& button) {
    for (const auto& child : button.gameObject().Children()) {
        if (child->name == "Icon") return child->GetComponent<engine::Image>();
    }
    return nullptr;
}

}  // namespace game::menukit
