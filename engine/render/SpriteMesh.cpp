/*
 * Merges a picture's layers into one point list and one index list, and keeps a few such meshes
 * keyed by drawn size, detail and layer count. A hit returns its entry as it stands; a miss builds
 * into a new or reused one. A returned reference holds only until a later miss, which may move or
 * rebuild entries.
 */
#include "engine/render/SpriteMesh.h"

namespace engine {

void SpriteMesh::Build(const std::vector<Shape>& shapes, Vector2 pictureSize, float pixelsPerUnit) {
    points.clear();
    indices.clear();
    layers.clear();
    runs.clear();
    for (const Shape& shape : shapes) {
        // A clear layer stays clear whatever the tint, so it is never drawn.
        if (shape.color.a <= 0.0f) continue;
        scratch_.Build(shape, pictureSize, pixelsPerUnit);
        if (scratch_.indices.empty()) continue;
        const bool turned = shape.rotation != 0.0f;
        // A turned layer shares its run with no other: plain, plain, turned, plain gives runs of
        // 2, 1 and 1 layers.
        if (runs.empty() || turned || runs.back().turned)
            runs.push_back({scratch_.local, turned, static_cast<uint32_t>(layers.size()), 0});
        ++runs.back().layerCount;
        const auto first = static_cast<uint32_t>(points.size());
        layers.push_back({first, static_cast<uint32_t>(scratch_.points.size()), shape.color});
        points.insert(points.end(), scratch_.points.begin(), scratch_.points.end());
        // Layer indices count from the layer's own first point: with 4 points already stored, 0,
        // 1, 2 become 4, 5, 6.
        for (const int i : scratch_.indices) indices.push_back(static_cast<int>(first) + i);
    }
}

SpriteMeshCache& SpriteMeshCache::operator=(const SpriteMeshCache& other) {
    if (this != &other) entries_.clear();
    return *this;
}

const SpriteMesh& SpriteMeshCache::MeshFor(const std::vector<Shape>& shapes, Vector2 pictureSize, float detail) {
    ++clock_;
    Entry* oldest = nullptr;
    for (Entry& e : entries_) {
        if (e.size == pictureSize && e.detail == detail && e.shapeCount == shapes.size()) {
            e.lastUse = clock_;
            return e.mesh;
        }
        if (!oldest || e.lastUse < oldest->lastUse) oldest = &e;
    }
    // A full cache has entries for the loop to visit, so `oldest` is set whenever it is used.
    Entry& entry = entries_.size() < kMaxSizes ? entries_.emplace_back() : *oldest;
    entry.size = pictureSize;
    entry.detail = detail;
    entry.lastUse = clock_;
    entry.shapeCount = shapes.size();
    entry.mesh.Build(shapes, pictureSize, detail);
    return entry.mesh;
}

}  // namespace engine
