#include "game/content/base/Blocks.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "game/content/base/Effects.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/BlockPress.h"
#include "game/gameplay/BlockRope.h"
#include "game/gameplay/BlockRopeCircle.h"
#include "game/gameplay/BlockRopeWin.h"
#include "game/gameplay/BlockRound.h"
#include "game/gameplay/RotateObject.h"
#include "game/gameplay/Star.h"
#include "game/gameplay/Turret.h"
#include "game/gameplay/TurretBullet.h"
#include "game/look/Sprites.h"
#include "game/util/Tags.h"

namespace game {

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Template;
using engine::Vector2;
using engine::Vector3;
using sprites::SpritePtr;

// --- tuning (world units, seconds, degrees) ---
// Colliders sit a hair inside the pictures' outlines; spiky hazards only up to the middle of
// their teeth, so a graze of a tip is forgiven.
constexpr Vector2 kPlatformBox{1.56f, 0.42f};  // the 1.6 x 0.45 platforms
constexpr Vector2 kGreenBox{1.16f, 0.42f};     // the 1.2 x 0.45 platform
constexpr Vector2 kSpikeBarBox{1.5f, 0.34f};   // bar 0.2 high, teeth to 0.45
constexpr float kMineRadius = 0.32f;           // core 0.25, teeth to 0.4
constexpr float kMineSpin = -100.0f;           // clockwise
constexpr float kSmallPlatformScale = 0.7f;    // the platforms riding the circles
const ShakeObjConfig kGreenWobble{0.07f, 0.14f, {Ease::OutQuad, Ease::InOutSine, Ease::InOutSine, Ease::OutQuad}};
constexpr float kFallStartSpeed = 0.8f;
constexpr float kFallAcceleration = 9.0f;
constexpr float kFallSpin = 35.0f;

constexpr float kRopeLength = 3.2f;  // two ropes fit side by side between the walls, apart
constexpr float kRopeThickness = 0.08f;
constexpr float kRopeSpeed = 1.4f;

constexpr float kTurretInterval = 2.0f;
constexpr float kBulletSpeed = 3.2f;
constexpr float kBulletRadius = 0.1f;
constexpr float kBarrelRootX = -0.12f;  // where the barrel leaves the dome, from the picture's middle
constexpr float kMuzzleX = 0.6f;        // just past the muzzle ring, from the barrel root
constexpr float kShootAt = 0.12f;       // seconds into the shooting clip: the punch

constexpr float kStarRadius = 0.27f;
constexpr Vector2 kWinRopeBox{2.3f, 0.3f};

constexpr float kWallColliderWidth = 0.43f;  // from the outer edge to the middle of the teeth
constexpr float kFloorTeethMiddle = 0.26f;   // above the view's bottom edge
constexpr float kFloorDepth = 1.0f;          // below the edge, so no fall is fast enough to skip it

engine::SpriteRenderer& AddLook(GameObject& obj, SpritePtr picture, int order) {
    return obj.AddComponent<engine::SpriteRenderer>(std::move(picture), order);
}

void AddBox(GameObject& obj, Vector2 size, Vector2 offset = {}) {
    obj.AddComponent<engine::BoxCollider2D>(size).SetOffset(offset);
}

GameObject& AddChild(GameObject& parent, const std::string& name, Vector3 localPosition = {}) {
    GameObject& child = parent.engine().CreateObject(name, &parent.transform());
    child.transform().SetLocalPosition(localPosition);
    return child;
}

/// A copy of a picture whose origin sits elsewhere in it (the drawing itself is unchanged).
SpritePtr WithPivot(const SpritePtr& picture, Vector2 pivot, std::string name) {
    auto copy = std::make_shared<engine::Sprite>(*picture);
    copy->name = std::move(name);
    copy->pivot = pivot;
    return copy;
}

// ---------------------------------------------------------------- platforms and hazards

/// The picture of a platform that gives under a bounce: on a child, so its dip leaves the collider.
void AddPressLook(GameObject& root, SpritePtr picture) {
    GameObject& look = AddChild(root, "Look");
    AddLook(look, std::move(picture), drawing::kPlatforms);
    root.AddComponent<BlockPress>().objLook = &look;
}

const Template& BounceAzureBlock() {
    static const Template t("BounceBlockAzure", [](GameObject& root) {
        root.tag = tags::kBounce;
        AddPressLook(root, sprites::BounceAzure());
        AddBox(root, kPlatformBox);
    });
    return t;
}

const Template& BounceGreenBlock() {
    static const Template t("BounceBlockGreen", [](GameObject& root) {
        root.tag = tags::kBounce;
        AddLook(root, sprites::BounceGreen(), drawing::kPlatforms);
        AddBox(root, kGreenBox);
        root.AddComponent<BlockRound>().shakeCfg = kGreenWobble;
    });
    return t;
}

const Template& DestroyRectBlock() {
    static const Template t("DestroyBlockRect", [](GameObject& root) {
        root.tag = tags::kDestroyBlock;
        AddLook(root, sprites::DestroyRect(), drawing::kHazards);
        AddBox(root, kSpikeBarBox);
    });
    return t;
}

const Template& DestroyCircleBlock() {
    static const Template t("DestroyBlockCircle", [](GameObject& root) {
        root.tag = tags::kDestroyBlock;
        AddLook(root, sprites::DestroyCircle(), drawing::kHazards);
        root.AddComponent<engine::CircleCollider2D>(kMineRadius);
        auto& spin = root.AddComponent<RotateObject>();
        spin.obj = &root;
        spin.rotateSpeed = kMineSpin;
    });
    return t;
}

const Template& FallBlockTemplate() {
    static const Template t("FallBlock", [](GameObject& root) {
        root.tag = tags::kBounce;
        AddLook(root, sprites::FallBlock(), drawing::kPlatforms);
        AddBox(root, kPlatformBox);
        auto& fall = root.AddComponent<BlockFall>();
        fall.fallStartSpeed = kFallStartSpeed;
        fall.fallAcceleration = kFallAcceleration;
        fall.fallRotateSpeed = kFallSpin;
        fall.crumbleEffectPrefab = &FallCrumbleEffect();
    });
    return t;
}

/// A smaller plain platform for the circles. It has no wobble: the circle sets its position
/// every frame, and a wobble would pull it back towards where it was when touched; its picture
/// dips on its own child instead.
const Template& SmallPlatform(bool green) {
    static const auto build = [](bool isGreen) {
        return [isGreen](GameObject& root) {
            root.tag = tags::kBounce;
            root.transform().SetLocalScale({kSmallPlatformScale, kSmallPlatformScale, 1.0f});
            AddPressLook(root, isGreen ? sprites::BounceGreen() : sprites::BounceAzure());
            AddBox(root, isGreen ? kGreenBox : kPlatformBox);
        };
    };
    static const Template azure("SmallBounceAzure", build(false));
    static const Template greenT("SmallBounceGreen", build(true));
    return green ? greenT : azure;
}

// ---------------------------------------------------------------- ropes

/// A straight rope between two anchor hubs carrying one block. A vertical rope is a child turned
/// a quarter turn counter-clockwise, so the block's local x runs along world up; the kind's own
/// root stays unturned, so placing it with any rotation of its own cannot undo the turn.
void BuildRopeLine(GameObject& root, const Template& carried, bool vertical) {
    GameObject& host = vertical ? AddChild(root, "Rope") : root;
    auto& rope = AddLook(host, sprites::RopeLineSprite(), drawing::kRopes);
    rope.drawSize = Vector2{kRopeLength, kRopeThickness};
    AddLook(AddChild(host, "AnchorA", {-kRopeLength / 2.0f, 0.0f, 0.0f}), sprites::CircleCenterHub(),
            drawing::kRopes + 1);
    AddLook(AddChild(host, "AnchorB", {kRopeLength / 2.0f, 0.0f, 0.0f}), sprites::CircleCenterHub(),
            drawing::kRopes + 1);
    auto& line = host.AddComponent<BlockRope>();
    line.movingSpeed = kRopeSpeed;
    line.ropeSprite = &rope;
    line.movingBlockPrefab = &carried;
    line.isVertical = vertical;
    if (vertical) host.transform().SetLocalRotation(90.0f);
}

struct CircleSettings {
    float radius;             // local units
    float speed;              // radians per second, counter-clockwise positive
    const Template* carried;  // the blocks around
    int count;                // how many
    const Template* center;   // the block in the middle, or none
};

/// A dotted circular track with blocks carried around it; a hub marks the middle when no block
/// stands there.
void BuildRopeCircle(GameObject& root, const CircleSettings& s) {
    auto& ring = AddLook(root, sprites::RopeCircleRing(), drawing::kRopes);
    ring.drawSize = Vector2{2.0f * s.radius, 2.0f * s.radius};
    if (!s.center) AddLook(AddChild(root, "Hub"), sprites::CircleCenterHub(), drawing::kRopes + 1);
    auto& circle = root.AddComponent<BlockRopeCircle>();
    circle.objCenterPrefab = s.center;
    circle.objMovingPrefab = s.carried;
    circle.numObjMoving = s.count;
    circle.movingSpeed = s.speed;
    circle.movingRadius = s.radius;
}

const Template& RopeLine(BuildingBlockId id) {
    static const Template bounce("RopeLineBounce",
                                 [](GameObject& root) { BuildRopeLine(root, BounceAzureBlock(), false); });
    static const Template destroyH("RopeLineDestroyH",
                                   [](GameObject& root) { BuildRopeLine(root, DestroyRectBlock(), false); });
    static const Template destroyV("RopeLineDestroyV",
                                   [](GameObject& root) { BuildRopeLine(root, DestroyCircleBlock(), true); });
    return id == BuildingBlockId::RopeLineBounce     ? bounce
           : id == BuildingBlockId::RopeLineDestroyH ? destroyH
                                                     : destroyV;
}

const Template& RopeCircle(BuildingBlockId id) {
    static const Template one("RopeCircleBounce_1", [](GameObject& root) {
        BuildRopeCircle(root, {1.3f, 0.9f, &SmallPlatform(false), 2, nullptr});
    });
    static const Template two("RopeCircleBounce_2", [](GameObject& root) {
        BuildRopeCircle(root, {1.35f, -0.8f, &SmallPlatform(false), 3, &DestroyCircleBlock()});
    });
    static const Template fall("RopeCircleFall", [](GameObject& root) {
        BuildRopeCircle(root, {1.45f, 1.1f, &DestroyCircleBlock(), 2, &FallBlockTemplate()});
    });
    static const Template noCenter("RopeCircleNoCenter", [](GameObject& root) {
        BuildRopeCircle(root, {1.35f, 0.7f, &SmallPlatform(true), 4, nullptr});
    });
    switch (id) {
        case BuildingBlockId::RopeCircleBounce_1:
            return one;
        case BuildingBlockId::RopeCircleBounce_2:
            return two;
        case BuildingBlockId::RopeCircleFall:
            return fall;
        default:
            return noCenter;
    }
}

// ---------------------------------------------------------------- turret, star, win rope

struct TurretPictures {
    SpritePtr body;    // base and dome
    SpritePtr barrel;  // the barrel, its origin where it leaves the dome
};

/// The cannon picture split in two so the barrel can punch on its own: every layer right of the
/// picture's middle belongs to the barrel (the dome and base lie left of it).
const TurretPictures& TurretParts() {
    static const TurretPictures parts = [] {
        const SpritePtr whole = sprites::Turret();
        auto body = std::make_shared<engine::Sprite>(*whole);
        auto barrel = std::make_shared<engine::Sprite>(*whole);
        body->name = "TurretBody";
        barrel->name = "TurretBarrel";
        body->shapes.clear();
        barrel->shapes.clear();
        for (const engine::Shape& shape : whole->shapes)
            (shape.center.x > 0.0f ? barrel : body)->shapes.push_back(shape);
        barrel->pivot = {0.5f + kBarrelRootX / whole->size.x, 0.5f};
        return TurretPictures{body, barrel};
    }();
    return parts;
}

void AddTurretAnimation(GameObject& root, Turret& turret) {
    auto& animator = root.AddComponent<engine::Animator>();
    turret.animator = &animator;
    engine::AnimationClip idle("idle", 1.2f, true);
    idle.AnimateScale("Barrel", {{0.0f, {1.0f, 1.0f, 1.0f}, Ease::InOutSine},
                                 {0.6f, {1.0f, 1.06f, 1.0f}, Ease::InOutSine},
                                 {1.2f, {1.0f, 1.0f, 1.0f}}});
    // Draw back and swell, then punch out as the bullet leaves, then settle.
    engine::AnimationClip shoot("shoot", 0.34f, false);
    shoot.AnimateScale("Barrel", {{0.0f, {1.0f, 1.0f, 1.0f}, Ease::OutQuad},
                                  {0.1f, {0.72f, 1.28f, 1.0f}, Ease::InQuad},
                                  {0.14f, {1.22f, 0.86f, 1.0f}, Ease::OutQuad},
                                  {0.34f, {1.0f, 1.0f, 1.0f}}});
    const engine::Ref<Turret> shooter(&turret);
    shoot.AddEvent(kShootAt, [shooter] {
        if (Turret* t = shooter.Get()) t->Shoot();
    });
    animator.AddState("idle", std::move(idle));
    animator.AddState("shoot", std::move(shoot));
    animator.SetDefaultState("idle");
    animator.AddTransition("idle", "shoot", "shoot");
    animator.SetNextState("shoot", "idle");
}

const Template& TurretBlock() {
    static const Template t("Turret", [](GameObject& root) {
        // A solid hazard: landing on the cannon kills like any destroy block.
        root.tag = tags::kDestroyBlock;
        const TurretPictures& parts = TurretParts();
        AddLook(root, parts.body, drawing::kHazards + 1);
        AddBox(root, {0.8f, 0.5f}, {-0.03f, -0.05f});
        GameObject& barrel = AddChild(root, "Barrel", {kBarrelRootX, 0.0f, 0.0f});
        AddLook(barrel, parts.barrel, drawing::kHazards);
        GameObject& muzzle = AddChild(barrel, "Muzzle", {kMuzzleX, 0.0f, 0.0f});
        auto& turret = root.AddComponent<Turret>();
        turret.muzzlePos = &muzzle;
        turret.shootingRate = kTurretInterval;
        AddTurretAnimation(root, turret);
    });
    return t;
}

const Template& StarBlock() {
    static const Template t("Star", [](GameObject& root) {
        root.tag = tags::kStar;
        root.AddComponent<engine::CircleCollider2D>(kStarRadius);
        GameObject& look = AddChild(root, "Look");
        AddLook(look, sprites::Star(), drawing::kPickups);
        root.AddComponent<Star>().brokeEffectPrefab = &StarCollectEffect();
        // A slow pulse of the picture only; the collider keeps its size.
        engine::AnimationClip pulse("pulse", 1.4f, true);
        pulse.AnimateScale("Look", {{0.0f, {1.0f, 1.0f, 1.0f}, Ease::InOutSine},
                                    {0.7f, {1.12f, 1.12f, 1.0f}, Ease::InOutSine},
                                    {1.4f, {1.0f, 1.0f, 1.0f}}});
        auto& animator = root.AddComponent<engine::Animator>();
        animator.AddState("pulse", std::move(pulse));
        animator.SetDefaultState("pulse");
    });
    return t;
}

const Template& WinRopeBlock() {
    static const Template t("RopeWin", [](GameObject& root) {
        root.tag = tags::kWinRope;
        auto& look = AddLook(root, sprites::WinRope(), drawing::kPickups);
        AddBox(root, kWinRopeBox);
        auto& win = root.AddComponent<BlockRopeWin>();
        win.ropeImage = &look;
        win.ropeBrokeEffect = &RopeSnapEffect();
    });
    return t;
}

}  // namespace

const ListBlockConfig& PlayableBlocks() {
    using Id = BuildingBlockId;
    static const ListBlockConfig catalogue{{
        {Id::BounceBlockAzure, &BounceAzureBlock()},
        {Id::BounceBlockGreen, &BounceGreenBlock()},
        {Id::DestroyBlockRect, &DestroyRectBlock()},
        {Id::DestroyBlockCircle, &DestroyCircleBlock()},
        {Id::FallBlock, &FallBlockTemplate()},
        {Id::RopeLineBounce, &RopeLine(Id::RopeLineBounce)},
        {Id::RopeLineDestroyH, &RopeLine(Id::RopeLineDestroyH)},
        {Id::RopeLineDestroyV, &RopeLine(Id::RopeLineDestroyV)},
        {Id::RopeCircleBounce_1, &RopeCircle(Id::RopeCircleBounce_1)},
        {Id::RopeCircleBounce_2, &RopeCircle(Id::RopeCircleBounce_2)},
        {Id::RopeCircleFall, &RopeCircle(Id::RopeCircleFall)},
        {Id::RopeCircleNoCenter, &RopeCircle(Id::RopeCircleNoCenter)},
        {Id::Turret, &TurretBlock()},
        {Id::Star, &StarBlock()},
        {Id::RopeWin, &WinRopeBlock()},
    }};
    return catalogue;
}

const Template& WallPieceTemplate() {
    static const SpritePtr picture = WithPivot(sprites::WallPiece(), {0.0f, 0.5f}, "WallPieceEdge");
    static const Template t("WallPiece", [](GameObject& root) {
        root.tag = tags::kWall;
        // The origin sits on the outer edge (and in the middle of the height, which the stacking
        // needs), so a piece on a column at the view's edge lies wholly inside the view. Built
        // under the right column it mirrors itself, spikes towards the field.
        const GameObject* column = root.ParentObject();
        const bool facesLeft = column != nullptr && column->transform().Position().x > 0.0f;
        AddLook(root, picture, drawing::kWalls).flipX = facesLeft;
        const float side = facesLeft ? -1.0f : 1.0f;
        AddBox(root, {kWallColliderWidth, picture->size.y}, {side * kWallColliderWidth / 2.0f, 0.0f});
    });
    return t;
}

const Template& BottomWallTemplate() {
    static const SpritePtr picture = WithPivot(sprites::BottomWall(), {0.5f, 0.0f}, "BottomWallEdge");
    static const Template t("BottomWall", [](GameObject& root) {
        root.tag = tags::kWall;
        // The origin is the strip's lower edge: kept on the view's bottom edge, it shows whole.
        AddLook(root, picture, drawing::kWalls + 1);
        const float height = kFloorTeethMiddle + kFloorDepth;
        AddBox(root, {1.0f, height}, {0.0f, kFloorTeethMiddle - height / 2.0f});
    });
    return t;
}

const Template& TurretBulletTemplate() {
    static const Template t("TurretBullet", [](GameObject& root) {
        // "wall" kills in any direction: a bullet hurts whether the body rises or falls into it.
        root.tag = tags::kWall;
        AddLook(root, sprites::TurretBullet(), drawing::kBullets);
        root.AddComponent<engine::CircleCollider2D>(kBulletRadius);
        root.AddComponent<TurretBullet>().movingSpeed = kBulletSpeed;
    });
    return t;
}

}  // namespace game
