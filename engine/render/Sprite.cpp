/*
 * Builds single-layer sprites: the overload taking a kind and colour fills in an otherwise default
 * shape and hands it to the other, which returns the finished sprite as shared and const.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::FromShape(std::string name, Vector2 size, Shape shape, Vector2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->size = size;
    sprite->pivot = pivot;
    sprite->shapes.push_back(std::move(shape));
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::FromShape(std::string name, Vector2 size, ShapeKind kind, Color color) {
    Shape shape;
    shape.kind = kind;
    shape.color = color;
    return FromShape(std::move(name), size, std::move(shape));
}

}  // namespace engine
