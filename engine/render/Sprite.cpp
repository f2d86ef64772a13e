#include "engine/render/Sprite.h"

namespace engine {

SpriteMeshCache& SpriteMeshCache::operator=(const SpriteMeshCache& other) {
    if (this != &other) entries_.clear();
    return *this;
}

const std::vector<ShapeMesh>& SpriteMeshCache::MeshesFor(const std::vector<Shape>& shapes, Vector2 pictureSize) {
    ++clock_;
    Entry* oldest = nullptr;
    for (Entry& e : entries_) {
        if (e.size == pictureSize && e.meshes.size() == shapes.size()) {
            e.lastUse = clock_;
            return e.meshes;
        }
        if (!oldest || e.lastUse < oldest->lastUse) oldest = &e;
    }
    Entry& entry = entries_.size() < kMaxSizes ? entries_.emplace_back() : *oldest;
    entry.size = pictureSize;
    entry.lastUse = clock_;
    entry.meshes.resize(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) entry.meshes[i].Build(shapes[i], pictureSize);
    return entry.meshes;
}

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
