#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/endless/EndlessModeController.h"
#include "game/endless/ListEndlessBlockConfig.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/ListBlockConfig.h"
#include "game/util/ObjectPool.h"

namespace endlesstest {

using game::BuildingBlockId;
using CourseBlock = game::EndlessModeController::CourseBlock;

/// Role flags of a catalogue entry, by name, for readable tables.
struct Roles {
    bool base = false;
    bool starting = false;
    bool center = false;
    bool downDestroy = false;
    bool obstacle = false;
};

// The role sets the generator tests use most.
constexpr Roles kStart{.starting = true};
constexpr Roles kBase{.base = true};
constexpr Roles kCenter{.base = true, .center = true};
constexpr Roles kHazard{.downDestroy = true, .obstacle = true};

/// A bare scene for the course generator: a main camera showing 9 x 16 world units (540 x 960
/// pixels, half height 8) and the controller over plain rectangle blocks of chosen sizes. There
/// are no walls, so the field spans the whole view width.
struct EndlessScene {
    static constexpr float kViewWidth = 9.0f;
    static constexpr float kViewHeight = 16.0f;

    engine::Engine engine;
    game::ListBlockConfig blocks;
    game::ListEndlessBlockConfig catalogue;
    engine::Vector2 blocksDistance{2.0f, 2.0f};
    float obstacleRateMaxPercent = 0.0f;
    float obstacleRateMaxLayers = 1.0f;
    std::map<BuildingBlockId, std::unique_ptr<engine::Template>> templates;
    engine::Template controllerTemplate{"EndlessMode", [this](engine::GameObject& root) { BuildController(root); }};

    engine::GameObject* camera = nullptr;
    game::EndlessModeController* controller = nullptr;

    EndlessScene() {
        camera = &engine.CreateObject("MainCamera");
        camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera->AddComponent<engine::Camera>().orthographicSize = kViewHeight / 2.0f;
    }

    /// A plain block kind: a rectangle picture of this size (and a fall component when asked).
    void AddBlock(BuildingBlockId id, engine::Vector2 size, bool falls = false) {
        auto picture = engine::Sprite::FromShape("block", size, engine::ShapeKind::Rect);
        auto tmpl = std::make_unique<engine::Template>("Block" + std::to_string(static_cast<int>(id)),
                                                       [picture, falls](engine::GameObject& root) {
                                                           root.AddComponent<engine::SpriteRenderer>(picture);
                                                           if (!falls) return;
                                                           auto& fall = root.AddComponent<game::BlockFall>();
                                                           fall.fallStartSpeed = 2.0f;
                                                           fall.fallAcceleration = 20.0f;
                                                       });
        blocks.listBlocks.push_back({id, tmpl.get()});
        templates[id] = std::move(tmpl);
    }
    /// A catalogue entry.
    void AddEntry(BuildingBlockId id, Roles roles) {
        catalogue.listBlocks.push_back(
            {id, roles.base, roles.starting, roles.center, roles.downDestroy, roles.obstacle});
    }

    /// Creates the controller (null if it was not made); its first run starts in the first tick.
    game::EndlessModeController* Start() {
        controller = engine.Instantiate(controllerTemplate).GetComponent<game::EndlessModeController>();
        engine.Tick();
        return controller;
    }
    void SetCameraY(float y) { camera->transform().SetPosition({0.0f, y, -10.0f}); }
    /// Moves the camera and runs one frame.
    void ClimbTo(float y) {
        SetCameraY(y);
        engine.Tick();
    }
    /// The base block entry of a layer, or null.
    [[nodiscard]] const CourseBlock* Base(int layer) const { return Find(layer, false); }
    /// The obstacle entry of a layer, or null.
    [[nodiscard]] const CourseBlock* Obstacle(int layer) const { return Find(layer, true); }
    [[nodiscard]] static engine::Vector3 PositionOf(const CourseBlock& entry) {
        return entry.block->transform().Position();
    }
    /// Number of objects in the scene (roots and their descendants).
    [[nodiscard]] size_t ObjectCount() const {
        size_t n = 0;
        const std::function<void(const engine::GameObject&)> count = [&](const engine::GameObject& obj) {
            ++n;
            for (const auto& child : obj.Children()) count(*child);
        };
        for (const auto& root : engine.Roots()) count(*root);
        return n;
    }

private:
    void BuildController(engine::GameObject& root) {
        auto& c = root.AddComponent<game::EndlessModeController>();
        engine::GameObject& pool = root.engine().CreateObject("BlockPool", &root.transform());
        c.poolBlocks = &pool.AddComponent<game::ObjectPool>();
        c.cfgInGameBlocks = &blocks;
        c.cfgEndlessBlocks = &catalogue;
        c.blocksDistance = blocksDistance;
        c.obstacleRateMaxPercent = obstacleRateMaxPercent;
        c.obstacleRateMaxLayers = obstacleRateMaxLayers;
    }
    [[nodiscard]] const CourseBlock* Find(int layer, bool obstacle) const {
        for (const CourseBlock& entry : controller->ListBlocks()) {
            if (entry.layer == layer && entry.isObstacle == obstacle) return &entry;
        }
        return nullptr;
    }
};

}  // namespace endlesstest
