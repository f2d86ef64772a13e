/*
 * Checks the world-space box a sprite renderer reports, and the named float values of materials
 * with the library that stores them. The bounds tests place objects, read the box straight away
 * without a tick and compare it with corners worked out by hand. The material tests need no
 * engine. The library is shared by the whole process, so its test uses distinctive names and
 * compares counts relative to each other.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::Engine;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

constexpr float kEps = 1e-4f;

// One row of the bounds table: the sprite and its placement first, then the lower and upper
// corners expected in world space.
struct BoundsCase {
    const char* label;
    Vector2 size;
    Vector2 pivot;
    std::optional<Vector2> drawSize;
    bool flipX;
    Vector3 position;
    float rotation;
    Vector3 scale;
    Vector2 min;
    Vector2 max;
};

TEST(SpriteRendererBounds, FollowRotationScalePivotDrawSizeAndFlip) {
    // Half the diagonal of a 2 by 2 square, which is how far its corners reach along each axis
    // after a 45 degree turn.
    const float d = std::sqrt(2.0f);
    // A pivot of (0, 0.5) anchors the middle of the left edge. A 5 by 0.2 rope at (1, 1) thus
    // spans x from 1 to 6 and y from 0.9 to 1.1; flipped, it runs the other way, from 1 - 5 = -4
    // to 1. A quarter turn swaps width and height: 2 by 1 at (3, 4) becomes 1 wide and 2 high.
    // Negative scale mirrors the box, but its minimum must remain the smaller corner.
    const BoundsCase cases[] = {
        {"plain",
         {1.2f, 0.4f},
         {0.5f, 0.5f},
         std::nullopt,
         false,
         {3, 4, 0},
         0.0f,
         {1, 1, 1},
         {2.4f, 3.8f},
         {3.6f, 4.2f}},
        {"quarter turn",
         {2, 1},
         {0.5f, 0.5f},
         std::nullopt,
         false,
         {3, 4, 0},
         90.0f,
         {1, 1, 1},
         {2.5f, 3.0f},
         {3.5f, 5.0f}},
        {"eighth turn", {2, 2}, {0.5f, 0.5f}, std::nullopt, false, {0, 0, 0}, 45.0f, {1, 1, 1}, {-d, -d}, {d, d}},
        {"scaled",
         {1.2f, 0.4f},
         {0.5f, 0.5f},
         std::nullopt,
         false,
         {0, 0, 0},
         0.0f,
         {2, 3, 1},
         {-1.2f, -0.6f},
         {1.2f, 0.6f}},
        {"rope from its end",
         {1, 1},
         {0.0f, 0.5f},
         Vector2{5.0f, 0.2f},
         false,
         {1, 1, 0},
         0.0f,
         {1, 1, 1},
         {1.0f, 0.9f},
         {6.0f, 1.1f}},
        {"rope turned up",
         {1, 1},
         {0.0f, 0.5f},
         Vector2{5.0f, 0.2f},
         false,
         {1, 1, 0},
         90.0f,
         {1, 1, 1},
         {0.9f, 1.0f},
         {1.1f, 6.0f}},
        {"flipped about the pivot",
         {1, 1},
         {0.0f, 0.5f},
         Vector2{5.0f, 0.2f},
         true,
         {1, 1, 0},
         0.0f,
         {1, 1, 1},
         {-4.0f, 0.9f},
         {1.0f, 1.1f}},
        {"negative scale",
         {2, 1},
         {0.0f, 0.0f},
         std::nullopt,
         false,
         {0, 0, 0},
         0.0f,
         {-1, 1, 1},
         {-2.0f, 0.0f},
         {0.0f, 1.0f}},
    };
    Engine engine;
    for (const BoundsCase& c : cases) {
        // Adds the row's label to a failure, since the checks below are the same lines for all
        // rows.
        SCOPED_TRACE(c.label);
        engine::GameObject& obj = engine.CreateObject(c.label);
        obj.transform().SetPosition(c.position);
        obj.transform().SetLocalRotation(c.rotation);
        obj.transform().SetLocalScale(c.scale);
        // Works on a copy of the sprite, so setting the pivot does not touch the one FromShape
        // returned.
        auto sprite = std::make_shared<Sprite>(*Sprite::FromShape("s", c.size, engine::ShapeKind::Rect));
        sprite->pivot = c.pivot;
        auto& r = obj.AddComponent<SpriteRenderer>(sprite);
        // An empty drawSize keeps the sprite's own size; a value replaces it, as in the rope rows.
        r.drawSize = c.drawSize;
        r.flipX = c.flipX;
        const engine::Bounds b = r.WorldBounds();
        EXPECT_NEAR(b.Min().x, c.min.x, kEps);
        EXPECT_NEAR(b.Min().y, c.min.y, kEps);
        EXPECT_NEAR(b.Max().x, c.max.x, kEps);
        EXPECT_NEAR(b.Max().y, c.max.y, kEps);
    }
}

TEST(SpriteRendererBounds, ParentPlacementAndMissingSprite) {
    Engine engine;
    engine::GameObject& parent = engine.CreateObject("parent");
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.transform().SetLocalRotation(90.0f);
    parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    engine::GameObject& child = engine.CreateObject("child", &parent.transform());
    // The parent doubles the offset of 1 to 2 and turns it upwards, so the child lands at (10, 0 +
    // 2). Depth is kept, as the parent's z scale is 1.
    child.transform().SetLocalPosition({1.0f, 0.0f, 0.5f});
    auto& r = child.AddComponent<SpriteRenderer>(Sprite::FromShape("bar", {2.0f, 0.5f}, engine::ShapeKind::Rect));
    // Local x turns into world y and everything doubles: a 1 x 4 box around (10, 2).
    engine::Bounds b = r.WorldBounds();
    EXPECT_NEAR(b.center.x, 10.0f, kEps);
    EXPECT_NEAR(b.center.y, 2.0f, kEps);
    EXPECT_NEAR(b.size.x, 1.0f, kEps);
    EXPECT_NEAR(b.size.y, 4.0f, kEps);
    EXPECT_NEAR(b.center.z, 0.5f, kEps);

    // The drawn size is in local units: the parent's doubling shows in the bounds but not here.
    EXPECT_EQ(r.DrawnSize(), (Vector2{2.0f, 0.5f}));
    r.drawSize = Vector2{7.0f, 0.1f};
    EXPECT_EQ(r.DrawnSize(), (Vector2{7.0f, 0.1f}));

    // With neither sprite nor drawSize the box shrinks to a point, still at the object's world
    // position, and the drawn size is zero.
    r.sprite.reset();
    r.drawSize.reset();
    b = r.WorldBounds();
    EXPECT_EQ(b.size, Vector3{});
    EXPECT_NEAR(b.center.x, 10.0f, kEps);
    EXPECT_EQ(r.DrawnSize(), Vector2{});
}

TEST(Material, FloatsSetReadAndOverwrite) {
    engine::Material m("button");
    // The second argument is returned when the name has not been set. Asking does not create the
    // entry, as the next check shows.
    EXPECT_FLOAT_EQ(m.GetFloat("_Grayscale", 0.25f), 0.25f);
    EXPECT_FALSE(m.HasFloat("_Grayscale"));
    m.SetFloat("_Grayscale", 1.0f);
    m.SetFloat("_BgWidth", 120.0f);
    m.SetFloat("_Grayscale", 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Grayscale"), 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_BgWidth"), 120.0f);
    // Setting a name twice replaces its value, so three calls leave two entries.
    EXPECT_EQ(m.Floats().size(), 2u);
    EXPECT_FLOAT_EQ(m.GetFloat("_BgHeight", -1.0f), -1.0f);
}

TEST(Material, LibraryCopiesAreIndependentAndReRegisteringKeepsTheAddress) {
    engine::Material grey("test-lib-grey");
    grey.SetFloat("_Grayscale", 1.0f);
    // The library keeps its own material and returns a reference to it; a later Find must give
    // that same address.
    const engine::Material& stored = engine::MaterialLibrary::Register(grey);
    const engine::Material* found = engine::MaterialLibrary::Find("test-lib-grey");
    ASSERT_EQ(found, &stored);
    EXPECT_EQ(engine::MaterialLibrary::Find("test-lib-missing"), nullptr);

    // Changing a copy must not reach the stored material, or one object's tweak would alter the
    // others that use it.
    auto copy = std::make_shared<engine::Material>(*found);
    copy->SetFloat("_Grayscale", 0.0f);
    EXPECT_FLOAT_EQ(found->GetFloat("_Grayscale"), 1.0f);

    // Taken as a baseline because other code in the process may have registered materials too.
    const size_t count = engine::MaterialLibrary::Count();
    engine::Material replacement("test-lib-grey");
    replacement.SetFloat("_Grayscale", 0.3f);
    engine::MaterialLibrary::Register(replacement);
    // Registering the name again overwrites the stored material in place, so pointers obtained
    // earlier remain valid and see the new value of 0.3.
    EXPECT_EQ(engine::MaterialLibrary::Find("test-lib-grey"), found);
    EXPECT_FLOAT_EQ(found->GetFloat("_Grayscale"), 0.3f);
    EXPECT_EQ(engine::MaterialLibrary::Count(), count);
}

}  // namespace
