/*
 * Turns a block kind's id into what the editor shows for it. One table of looks, built on first
 * use and indexed by the id's number, feeds both outputs: world objects with sprite renderers and
 * a collider, and flat UI pictures scaled into a box. Two catalogues wrap these builders in one
 * named template per kind and live in function statics, so the references and template pointers
 * they hand out stay valid until the program ends. The table, the names and the catalogue loop
 * share the same numbering, so a new kind has to be added to them together.
 */
#include "game/content/editor/EditorBlocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/base/Blocks.h"
#include "game/look/SpriteGrayscale.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Template;
using engine::Vector2;
using Id = BuildingBlockId;
using sprites::SpritePtr;

// Ids are used as indices 0 to 14. The palette in EditorContent.cpp has its own constant of the
// same value, which has to change along with this one.
constexpr int kKinds = 15;
constexpr float kMinTouch = 0.6f;       // world units: a finger finds even the thinnest block
constexpr float kCircleGrip = 0.6f;     // of a circle's radius: its middle takes the taps, not its whole disc
constexpr float kSmallPlatform = 0.7f;  // the platforms riding the circles, as in play

/// One picture of a kind's look, in world units about the block's origin.
struct Bit {
    SpritePtr sprite;
    Vector2 center;
    Vector2 size;  // before the turn
    float degrees = 0.0f;
    int order = drawing::kPlatforms;
};

/// What a kind looks like standing still, and what a finger touches.
struct KindLook {
    std::vector<Bit> bits;
    Vector2 box{0.0f, 0.0f};  // a box collider of this size, or (with x 0) a circle of radius circle
    float circle = 0.0f;
};

// Size of the bit's upright box after its turn. Width and height swap at a quarter turn: 90
// degrees leaves 90, over 45, so 3.2 x 0.08 becomes 0.08 x 3.2, while 180 leaves 0 and keeps the
// size. The looks here use just 0 and 90 degrees, for which the result is exact.
Vector2 Turned(const Bit& bit) {
    return std::fabs(std::fmod(bit.degrees, 180.0f)) > 45.0f ? Vector2{bit.size.y, bit.size.x} : bit.size;
}

// The extent of a look: its bits' box, centred on the origin's side it reaches furthest.
struct Extent {
    Vector2 min, max;
};

// The first bit replaces the zero start value instead of being merged with it, so the origin is
// not drawn into the box of a look that lies beside it. A look without bits yields a zero extent,
// which LayOutPicture treats as nothing to draw.
Extent ExtentOf(const KindLook& look) {
    Extent e{{0.0f, 0.0f}, {0.0f, 0.0f}};
    bool first = true;
    for (const Bit& bit : look.bits) {
        const Vector2 half = Turned(bit) * 0.5f;
        const Vector2 lo = bit.center - half, hi = bit.center + half;
        e.min = first ? lo : Vector2{std::min(e.min.x, lo.x), std::min(e.min.y, lo.y)};
        e.max = first ? hi : Vector2{std::max(e.max.x, hi.x), std::max(e.max.y, hi.y)};
        first = false;
    }
    return e;
}

// One picture at its sprite's own size. Passing an empty touch leaves box.x at 0, which selects
// the circle collider, so the caller must then set circle itself, as the entries for 3 and 13 do.
KindLook Single(const SpritePtr& sprite, int order, Vector2 touch) {
    return {{{sprite, {0.0f, 0.0f}, sprite->size, 0.0f, order}}, touch, 0.0f};
}

// Two hubs joined by a rope, with the carried block at rest in the middle. The hubs are centred on
// the rope's ends, so half a hub sticks out at either side and the touch box is one hub width
// longer than the rope. Across the rope the box is as thick as the carried block, but at least
// kMinTouch.
KindLook RopeLine(const SpritePtr& carried, Vector2 carriedSize, int carriedOrder, bool vertical) {
    constexpr float kLength = 3.2f;
    const float span = kLength + sprites::CircleCenterHub()->size.x;
    const Vector2 along = vertical ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
    KindLook look;
    look.bits.push_back(
        {sprites::RopeLineSprite(), {0.0f, 0.0f}, {kLength, 0.08f}, vertical ? 90.0f : 0.0f, drawing::kRopes});
    // The ends lie at -1.6 and 1.6 along the chosen axis.
    for (const float end : {-0.5f, 0.5f}) {
        look.bits.push_back({sprites::CircleCenterHub(), along * (end * kLength), sprites::CircleCenterHub()->size,
                             0.0f, drawing::kRopes + 1});
    }
    look.bits.push_back({carried, {0.0f, 0.0f}, carriedSize, 0.0f, carriedOrder});
    look.box = vertical ? Vector2{std::max(kMinTouch, carriedSize.x), span}
                        : Vector2{span, std::max(kMinTouch, carriedSize.y)};
    return look;
}

// A ring with count blocks on it and something in the middle: the given center, or a small hub
// when center is null. The touch circle is smaller than the ring, 0.78 for a radius of 1.3, so
// taps on the ring itself miss this block.
KindLook RopeCircle(float radius, const SpritePtr& carried, Vector2 carriedSize, int carriedOrder, int count,
                    const SpritePtr& center, Vector2 centerSize, int centerOrder) {
    KindLook look;
    look.bits.push_back(
        {sprites::RopeCircleRing(), {0.0f, 0.0f}, {2.0f * radius, 2.0f * radius}, 0.0f, drawing::kRopes});
    if (center) {
        look.bits.push_back({center, {0.0f, 0.0f}, centerSize, 0.0f, centerOrder});
    } else {
        look.bits.push_back({sprites::CircleCenterHub(), {0.0f, 0.0f}, {0.32f, 0.32f}, 0.0f, drawing::kRopes + 1});
    }
    // The carried blocks where play starts them: evenly round from the right.
    for (int i = 0; i < count; ++i) {
        // With count 3 the angles are 0, 120 and 240 degrees. Just the position goes round; the
        // carried pictures stay level.
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(count);
        look.bits.push_back({carried, {std::cos(a) * radius, std::sin(a) * radius}, carriedSize, 0.0f, carriedOrder});
    }
    look.circle = radius * kCircleGrip;
    return look;
}

// The position in the array is the numeric id. The sprites are asked for their sizes on the first
// call, and later calls return the same table.
const std::array<KindLook, kKinds>& Looks() {
    static const std::array<KindLook, kKinds> looks = [] {
        const Vector2 azure = sprites::BounceAzure()->size, green = sprites::BounceGreen()->size;
        const Vector2 smallAzure = azure * kSmallPlatform, smallGreen = green * kSmallPlatform;
        const Vector2 mine = sprites::DestroyCircle()->size, spikes = sprites::DestroyRect()->size;
        const Vector2 fall = sprites::FallBlock()->size;
        std::array<KindLook, kKinds> l;
        l[0] = Single(sprites::BounceAzure(), drawing::kPlatforms, {azure.x, kMinTouch});
        l[1] = Single(sprites::BounceGreen(), drawing::kPlatforms, {green.x, kMinTouch});
        l[2] = Single(sprites::DestroyRect(), drawing::kHazards, {spikes.x, kMinTouch});
        // The empty box makes BuildEditorBlock use the circle set next, half the sprite's width,
        // which is the whole disc.
        l[3] = Single(sprites::DestroyCircle(), drawing::kHazards, {});
        l[3].circle = mine.x * 0.5f;
        l[4] = Single(sprites::FallBlock(), drawing::kPlatforms, {fall.x, kMinTouch});
        l[5] = RopeLine(sprites::BounceAzure(), azure, drawing::kPlatforms, false);
        l[6] = RopeLine(sprites::DestroyRect(), spikes, drawing::kHazards, false);
        l[7] = RopeLine(sprites::DestroyCircle(), mine, drawing::kHazards, true);
        l[8] = RopeCircle(1.3f, sprites::BounceAzure(), smallAzure, drawing::kPlatforms, 2, nullptr, {}, 0);
        l[9] = RopeCircle(1.35f, sprites::BounceAzure(), smallAzure, drawing::kPlatforms, 3, sprites::DestroyCircle(),
                          mine, drawing::kHazards);
        l[10] = RopeCircle(1.45f, sprites::DestroyCircle(), mine, drawing::kHazards, 2, sprites::FallBlock(), fall,
                           drawing::kPlatforms);
        l[11] = RopeCircle(1.35f, sprites::BounceGreen(), smallGreen, drawing::kPlatforms, 4, nullptr, {}, 0);
        l[12] = Single(sprites::Turret(), drawing::kHazards, sprites::Turret()->size);
        l[13] = Single(sprites::Star(), drawing::kPickups, {});
        // Slightly more than the picture: a star 1 unit wide gets a radius of 0.6 instead of 0.5.
        l[13].circle = sprites::Star()->size.x * 0.6f;
        l[14] = Single(sprites::WinRope(), drawing::kPickups, {sprites::WinRope()->size.x, kMinTouch});
        return l;
    }();
    return looks;
}

// An id outside 0 to 14 gets the look of kind 0 instead of reading past the table; a negative one
// turns into a huge index and takes the same way.
const KindLook& LookOf(Id id) {
    const auto index = static_cast<size_t>(id);
    return Looks()[index < kKinds ? index : 0];
}

/// An editor block: the still look, each picture able to grey out, a collider on the root.
void BuildEditorBlock(GameObject& root, Id id) {
    const KindLook& look = LookOf(id);
    root.SetLayer(kEditorBlockLayer);
    if (look.box.x > 0.0f) {
        root.AddComponent<engine::BoxCollider2D>(look.box);
    } else {
        root.AddComponent<engine::CircleCollider2D>(look.circle);
    }
    int n = 0;
    for (const Bit& bit : look.bits) {
        GameObject& part = root.engine().CreateObject("Look" + std::to_string(n++), &root.transform());
        part.transform().SetLocalPosition({bit.center.x, bit.center.y, 0.0f});
        part.transform().SetLocalRotation(bit.degrees);
        auto& renderer = part.AddComponent<engine::SpriteRenderer>(bit.sprite, bit.order);
        // The size before the turn, because the part's transform already carries the rotation.
        renderer.drawSize = bit.size;
        part.AddComponent<SpriteGrayscale>();
    }
}

/// The thumbnail picture's size of each kind, reference pixels.
Vector2 ThumbSize(Id id) {
    switch (id) {
        case Id::BounceBlockGreen:
            return {36.0f, 14.0f};
        case Id::DestroyBlockCircle:
            return {18.0f, 18.0f};
        case Id::RopeLineBounce:
        case Id::RopeLineDestroyH:
            return {kThumbnailSize.x, 18.0f};
        case Id::RopeLineDestroyV:
            return {14.0f, 58.0f};
        case Id::RopeCircleBounce_1:
        case Id::RopeCircleBounce_2:
        case Id::RopeCircleFall:
        case Id::RopeCircleNoCenter:
            return {46.0f, 46.0f};
        case Id::Turret:
            return {27.0f, 18.0f};
        case Id::Star:
            return {20.0f, 20.0f};
        case Id::RopeWin:
            return {kThumbnailSize.x, 14.0f};
        default:
            return {48.0f, 14.0f};
    }
}

/// The pictures of a look laid out in `box`, centred in `parent`.
void LayOutPicture(GameObject& parent, const KindLook& look, Vector2 box, float maxPixelsPerUnit) {
    const Extent e = ExtentOf(look);
    const Vector2 size = e.max - e.min;
    // Keeps the divisions below from dividing by zero.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const float scale = std::min({box.x / size.x, box.y / size.y, maxPixelsPerUnit});
    // Subtracting the middle centres a look whose bits are not balanced about the origin.
    const Vector2 middle = (e.min + e.max) * 0.5f;
    int n = 0;
    for (const Bit& bit : look.bits) {
        engine::Image& img = kit::MakeImage(
            parent, "Bit" + std::to_string(n++),
            kit::Place::At({0.5f, 0.5f}, (bit.center - middle) * scale, bit.size * scale), engine::Color{}, bit.sprite);
        // Presses pass through the picture to whatever holds it, such as a palette tile's face.
        img.raycastTarget = false;
        img.transform().SetLocalRotation(bit.degrees);
    }
}

/// A catalogue of one template per kind, in id order, that owns its templates.
struct OwnedCatalogue {
    // Held by pointer so that a template keeps its address while the vector grows and when the
    // catalogue is moved; config points at these templates.
    std::vector<std::unique_ptr<Template>> templates;
    ListBlockConfig config;
};

OwnedCatalogue MakeCatalogue(const std::string& prefix, void (*build)(GameObject&, Id)) {
    OwnedCatalogue c;
    for (int i = 0; i < kKinds; ++i) {
        const auto id = static_cast<Id>(i);
        std::string name = prefix + BlockKindName(id);
        std::erase(name, ' ');  // instances take the name; the driver finds objects by it
        // id and build are captured by value, since the template outlives this loop.
        c.templates.push_back(std::make_unique<Template>(name, [id, build](GameObject& root) { build(root, id); }));
        c.config.listBlocks.push_back({id, c.templates.back().get()});
    }
    return c;
}

void BuildThumbnailPicture(GameObject& root, Id id) {
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.pivot = {0.0f, 0.0f};
    rt.sizeDelta = ThumbSize(id);
    // No upper limit on the scale: the thumbnail size alone decides.
    LayOutPicture(root, LookOf(id), rt.sizeDelta, std::numeric_limits<float>::max());
}

}  // namespace

const ListBlockConfig& EditorBlocks() {
    static const OwnedCatalogue catalogue = MakeCatalogue("Edit", BuildEditorBlock);
    return catalogue.config;
}

const ListBlockConfig& BlockPictures() {
    static const OwnedCatalogue catalogue = MakeCatalogue("Picture", BuildThumbnailPicture);
    return catalogue.config;
}

void BuildBlockPicture(GameObject& parent, Id id, Vector2 box, float maxPixelsPerUnit) {
    GameObject& picture = kit::MakeRect(parent, "Picture", kit::Place::At({0.5f, 0.5f}, {0.0f, 0.0f}, box));
    LayOutPicture(picture, LookOf(id), box, maxPixelsPerUnit);
}

// In the same order as Looks(). The names also go, without spaces, into the template and palette
// tile names ("Rope Ride" gives "EditRopeRide" and "TileRopeRide"), so rewording one renames those
// objects too. A missing entry would be a null pointer, which must not be turned into a string.
std::string BlockKindName(Id id) {
    static const std::array<const char*, kKinds> names{"Bounce",     "Wobbly",      "Spikes",    "Mine",  "Crumbly",
                                                       "Rope Ride",  "Rope Spikes", "Rope Mine", "Orbit", "Orbit Mine",
                                                       "Mine Orbit", "Orbit 4",     "Turret",    "Star",  "Finish"};
    const auto index = static_cast<size_t>(id);
    return index < kKinds ? names[index] : "Block";
}

}  // namespace game
