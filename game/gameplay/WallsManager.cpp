#include "game/gameplay/WallsManager.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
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
    // The view is read once: nothing below moves the camera or changes its size.
    float camY = 0.0f;
    if (!GetCameraY(camY)) return;
    const float viewHeight = MyUtils::WindowSizeInWorld().y;
    CheckFilledWalls(camY, viewHeight);
    SetBottomWallPos(camY, viewHeight);
    RestFarPieces(camY, viewHeight);
}

bool WallsManager::GetCameraY(float& camY) {
    const engine::Camera* cam = MyCamera::Instance ? MyCamera::Instance->mainCamera.Get() : nullptr;
    if (!cam) cam = MyUtils::MainCamera();
    if (!cam) return false;
    camY = cam->transform().Position().y;
    return true;
}

void WallsManager::CheckFilledWalls(float camY, float viewHeight) {
    if (isPrefabUnusable || !wallPrefab || !leftWallsParent || !rightWallsParent) return;
    if (!topSideWall || !bottomSideWall) {
        CreateWalls(false);
        if (isPrefabUnusable) return;
    }
    if (topEdge < camY + viewHeight / 2.0f) CreateWalls(true);
    if (bottomEdge > camY - viewHeight / 2.0f) CreateWalls(false);
}

void WallsManager::NoteEnds() {
    if (const engine::SpriteRenderer* top = topSideWall.Get()) {
        topEdge = top->transform().Position().y + WorldHeight(*top) / 2.0f;
    }
    if (const engine::SpriteRenderer* bottom = bottomSideWall.Get()) {
        bottomEdge = bottom->transform().Position().y - WorldHeight(*bottom) / 2.0f;
    }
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
        AddPair(left, right, isTop);
        NoteEnds();
        return;
    }
    engine::GameObject& left = engine().Instantiate(*wallPrefab, &leftParent);
    engine::GameObject& right = engine().Instantiate(*wallPrefab, &rightParent);
    AddPair(left, right, true);
    auto* renderer = left.GetComponent<engine::SpriteRenderer>();
    // Pieces without height would all stand at one place and the stack would grow by a pair
    // every frame for ever; such a template gets its one pair and nothing more.
    if (!renderer || WorldHeight(*renderer) <= 0.0f) {
        isPrefabUnusable = true;
        return;
    }
    topSideWall = renderer;
    bottomSideWall = renderer;
    NoteEnds();
}

void WallsManager::AddPair(engine::GameObject& left, engine::GameObject& right, bool isTop) {
    PiecePair pair{&left, &right};
    if (auto* renderer = left.GetComponent<engine::SpriteRenderer>()) {
        const engine::Bounds b = renderer->WorldBounds();
        pair.look = renderer;
        pair.low = b.Min().y;
        pair.high = b.Max().y;
    }
    if (isTop) {
        pairs.push_back(pair);
        if (awakeHigh == pairs.size() - 1) {
            ++awakeHigh;
        } else {
            SetAwake(pair, false);
        }
        return;
    }
    // Only a reset of the camera below the stack adds pairs at the bottom, rarely; the shift is cheap.
    pairs.insert(pairs.begin(), pair);
    ++awakeHigh;
    if (awakeLow == 0) return;  // next to the awake ones: it stays awake
    ++awakeLow;
    SetAwake(pair, false);
}

int WallsManager::Side(const PiecePair& pair, float low, float high) {
    if (!pair.look) return 0;
    if (pair.high < low) return -1;
    if (pair.low > high) return 1;
    return 0;
}

void WallsManager::SetAwake(const PiecePair& pair, bool awake) {
    for (const engine::Ref<engine::GameObject>& piece : {pair.left, pair.right}) {
        const engine::GameObject* obj = piece.Get();
        if (obj == nullptr) continue;
        for (const auto& component : obj->Components()) {
            if (component->As<engine::SpriteRenderer>() || component->As<engine::Collider2D>()) {
                component->SetEnabled(awake);
            }
        }
    }
}

void WallsManager::RestFarPieces(float camY, float viewHeight) {
    if (pairs.empty()) return;
    // A view height of margin on each side, and twice the last frame's move on top: the camera's
    // glides move it after this runs, and a piece must wake before it can be seen or touched.
    const float margin = viewHeight * 1.5f + 2.0f * std::fabs(camY - lastRestCamY);
    lastRestCamY = camY;
    const float low = camY - margin;
    const float high = camY + margin;
    // The awake pairs stay one run of the stack; its ends move by a few pairs per frame at most,
    // so this costs the same whatever the height of the stack.
    while (awakeLow > 0 && Side(pairs[awakeLow - 1], low, high) == 0) SetAwake(pairs[--awakeLow], true);
    while (awakeHigh < pairs.size() && Side(pairs[awakeHigh], low, high) == 0) SetAwake(pairs[awakeHigh++], true);
    while (awakeLow < awakeHigh && Side(pairs[awakeLow], low, high) < 0) SetAwake(pairs[awakeLow++], false);
    while (awakeHigh > awakeLow && Side(pairs[awakeHigh - 1], low, high) > 0) SetAwake(pairs[--awakeHigh], false);
    if (awakeLow < awakeHigh) return;
    // The view jumped clear of every awake pair: start the run again where the view is.
    size_t i = awakeLow;
    while (i > 0 && Side(pairs[i - 1], low, high) >= 0) --i;
    while (i < pairs.size() && Side(pairs[i], low, high) < 0) ++i;
    awakeLow = awakeHigh = i;
    while (awakeHigh < pairs.size() && Side(pairs[awakeHigh], low, high) == 0) SetAwake(pairs[awakeHigh++], true);
}

void WallsManager::SetBottomWallPos(float camY, float viewHeight) {
    engine::GameObject* floor = bottomWall.Get();
    if (!floor) return;
    const engine::Vector3 p = floor->transform().Position();
    floor->transform().SetPosition({p.x, camY - viewHeight / 2.0f, p.z});
}

}  // namespace game
