#include "game/gameplay/WallsManager.h"

#include "game/gameplay/MyCamera.h"
#include "game/util/MyUtils.h"

namespace game {

namespace {

float WorldHeight(const engine::SpriteRenderer& renderer) {
    return renderer.WorldBounds().size.y;
}

}  // namespace

float WallsManager::WallWidth() {
    if (wallWidth <= 0.0f && wallPrefab) {
        // The template is only a recipe, so a copy is built to be measured: under an inactive
        // holder at the origin, so it is placed as the template places its root, yet none of its
        // components wakes (a live wall collider for a frame could kill the player).
        engine::GameObject& holder = engine().CreateObject("WallMeasure");
        holder.SetActive(false);
        const engine::GameObject& copy = engine().Instantiate(*wallPrefab, &holder.transform());
        if (const auto* renderer = copy.GetComponent<engine::SpriteRenderer>()) {
            wallWidth = renderer->WorldBounds().size.x;
        }
        engine().Destroy(holder);
    }
    return wallWidth > 0.0f ? wallWidth : 0.0f;
}

void WallsManager::Start() {
    const float viewWidth = MyUtils::WindowSizeInWorld().x;
    if (engine::GameObject* left = leftWallsParent.Get())
        left->transform().SetPosition({-viewWidth / 2.0f, 0.0f, 0.0f});
    if (engine::GameObject* right = rightWallsParent.Get()) {
        right->transform().SetPosition({viewWidth / 2.0f, 0.0f, 0.0f});
    }
    if (engine::GameObject* floor = bottomWall.Get()) floor->transform().SetLocalScale({viewWidth, 1.0f, 1.0f});
}

void WallsManager::Update() {
    CheckFilledWalls();
    SetBottomWallPos();
}

bool WallsManager::GetCameraY(float& camY) {
    const engine::Camera* cam = MyCamera::Instance ? MyCamera::Instance->mainCamera.Get() : nullptr;
    if (!cam) cam = MyUtils::MainCamera();
    if (!cam) return false;
    camY = cam->transform().Position().y;
    return true;
}

void WallsManager::CheckFilledWalls() {
    float camY = 0.0f;
    if (isPrefabUnusable || !wallPrefab || !leftWallsParent || !rightWallsParent || !GetCameraY(camY)) return;
    const float viewHeight = MyUtils::WindowSizeInWorld().y;
    if (!topSideWall || !bottomSideWall) {
        CreateWalls(false);
        if (isPrefabUnusable) return;
    }
    const engine::SpriteRenderer& top = *topSideWall;
    if (top.transform().Position().y + WorldHeight(top) / 2.0f < camY + viewHeight / 2.0f) CreateWalls(true);
    const engine::SpriteRenderer& bottom = *bottomSideWall;
    if (bottom.transform().Position().y - WorldHeight(bottom) / 2.0f > camY - viewHeight / 2.0f) CreateWalls(false);
}

void WallsManager::CreateWalls(bool isTop) {
    engine::Transform& leftParent = leftWallsParent->transform();
    engine::Transform& rightParent = rightWallsParent->transform();
    if (topSideWall && bottomSideWall) {
        const engine::SpriteRenderer& end = isTop ? *topSideWall : *bottomSideWall;
        const float height = WorldHeight(end);
        const float y = end.transform().LocalPosition().y + (isTop ? height : -height);
        engine::GameObject& left = engine().Instantiate(*wallPrefab, &leftParent);
        engine::GameObject& right = engine().Instantiate(*wallPrefab, &rightParent);
        left.transform().SetLocalPosition({0.0f, y, 0.0f});
        right.transform().SetLocalPosition({0.0f, y, 0.0f});
        (isTop ? topSideWall : bottomSideWall) = left.GetComponent<engine::SpriteRenderer>();
        return;
    }
    engine::GameObject& left = engine().Instantiate(*wallPrefab, &leftParent);
    engine().Instantiate(*wallPrefab, &rightParent);
    auto* renderer = left.GetComponent<engine::SpriteRenderer>();
    // Pieces without height would all stand at one place and the stack would grow by a pair
    // every frame for ever; such a template gets its one pair and nothing more.
    if (!renderer || WorldHeight(*renderer) <= 0.0f) {
        isPrefabUnusable = true;
        return;
    }
    topSideWall = renderer;
    bottomSideWall = renderer;
}

void WallsManager::SetBottomWallPos() {
    engine::GameObject* floor = bottomWall.Get();
    float camY = 0.0f;
    if (!floor || !GetCameraY(camY)) return;
    const engine::Vector3 p = floor->transform().Position();
    floor->transform().SetPosition({p.x, camY - MyUtils::WindowSizeInWorld().y / 2.0f, p.z});
}

}  // namespace game
