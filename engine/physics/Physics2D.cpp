#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

namespace engine {

namespace {

// Beyond this a ray is first cut to the reach of the colliders, keeping fractions precise.
constexpr float kLongRay = 1000.0f;

bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Destroy marks only the root of the doomed subtree, so look up the parent chain.
bool IsDoomed(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->ParentObject()) {
        if (o->IsDestroyPending()) return true;
    }
    return false;
}

bool AcceptsLayer(uint32_t mask, const Collider2D& c) {
    return (mask & LayerBit(c.gameObject().Layer())) != 0;
}

}  // namespace

// Room for what a busy scene touches at once, so the lists do not grow (allocate) mid-game the
// first time a body meets more colliders than ever before.
constexpr size_t kTypicalCandidates = 64;
constexpr size_t kTypicalOverlaps = 16;

Physics2D::Physics2D(Engine& engine) : engine_(&engine) {
    moved_.reserve(kTypicalCandidates);
    candidates_.reserve(kTypicalCandidates);
    contacts_.reserve(kTypicalCandidates);
    reporters_.reserve(kTypicalOverlaps);
}

Physics2D::~Physics2D() {
    for (Collider2D* c : colliders_) {
        Transform& t = c->transform();
        t.colliders_ = nullptr;
        t.movedList_ = nullptr;
        t.listedAsMoved_ = false;
        c->nextOnObject_ = nullptr;
        c->physics_ = nullptr;
        c->index_ = -1;
        c->serial_ = 0;
    }
}

// ---------------------------------------------------------------- registration

void Physics2D::Register(Collider2D& collider) {
    if (collider.physics_) return;
    collider.physics_ = this;
    collider.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    collider.serial_ = ++nextSerial_;
    collider.overlaps_.clear();
    collider.builtVersion_ = collider.transform().WorldVersion();
    collider.settingsChanged_ = false;
    collider.shape_ = collider.BuildWorldShape();
    collider.shapeStale_ = false;
    boxes_.PushBack(collider.shape_.min, collider.shape_.max);
    // The transform is fresh now (its version was read above): its next change lists it as moved.
    Transform& t = collider.transform();
    collider.nextOnObject_ = t.colliders_;
    t.colliders_ = &collider;
    t.movedList_ = &moved_;
    // The newest serial goes last, which keeps the list in serial order.
    if (collider.reportsContacts_) reporters_.push_back(&collider);
}

void Physics2D::Unlink(Collider2D& collider) {
    Transform& t = collider.transform();
    for (Collider2D** link = &t.colliders_; *link != nullptr; link = &(*link)->nextOnObject_) {
        if (*link == &collider) {
            *link = collider.nextOnObject_;
            break;
        }
    }
    collider.nextOnObject_ = nullptr;
    if (t.colliders_ != nullptr) return;
    t.movedList_ = nullptr;
    if (t.listedAsMoved_) {
        t.listedAsMoved_ = false;
        moved_.erase(std::find(moved_.begin(), moved_.end(), &t));
    }
}

void Physics2D::Unregister(Collider2D& collider) {
    if (collider.physics_ != this) return;
    const auto slot = static_cast<size_t>(collider.index_);
    Collider2D* last = colliders_.back();
    colliders_[slot] = last;
    boxes_.SwapRemove(slot);
    last->index_ = collider.index_;
    colliders_.pop_back();
    if (collider.reportsContacts_) reporters_.erase(std::find(reporters_.begin(), reporters_.end(), &collider));
    Unlink(collider);
    collider.physics_ = nullptr;
    collider.index_ = -1;
    // A new serial on the next registration makes every earlier overlap with it read as ended.
    collider.serial_ = 0;
    collider.overlaps_.clear();
}

// ---------------------------------------------------------------- keeping shapes current

void Physics2D::MarkChanged(Collider2D& collider) {
    collider.settingsChanged_ = true;
    Transform& t = collider.transform();
    if (t.listedAsMoved_) return;
    t.listedAsMoved_ = true;
    moved_.push_back(&t);
}

void Physics2D::ReportingChanged(Collider2D& collider) {
    if (!collider.reportsContacts_) {
        reporters_.erase(std::find(reporters_.begin(), reporters_.end(), &collider));
        collider.overlaps_.clear();  // reporting again later starts from a clean slate
        return;
    }
    const auto at = std::lower_bound(reporters_.begin(), reporters_.end(), &collider,
                                     [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
    reporters_.insert(at, &collider);
}

void Physics2D::Refresh(Collider2D& collider) {
    const auto slot = static_cast<size_t>(collider.index_);
    if (collider.type_ == Collider2D::Type::Box) {
        // Most moved boxes touch no reporter: their corners bound them, and the exact shape
        // (winding, edge normals) is made from the same corners only when a test needs it.
        Vector2(&c)[4] = collider.corners_;
        static_cast<const BoxCollider2D&>(collider).WorldCorners(collider.transform(), c);
        Vector2 min = c[0], max = c[0];
        for (int i = 1; i < 4; ++i) {
            min = {std::min(min.x, c[i].x), std::min(min.y, c[i].y)};
            max = {std::max(max.x, c[i].x), std::max(max.y, c[i].y)};
        }
        boxes_.Set(slot, min, max);
        collider.shapeStale_ = true;
        return;
    }
    // A circle's shape is its centre and radius: set in place, not made anew and copied.
    static_cast<const CircleCollider2D&>(collider).PlaceShape(collider.shape_);
    collider.shapeStale_ = false;
    boxes_.Set(slot, collider.shape_.min, collider.shape_.max);
}

const ColliderShape2D& Physics2D::ShapeOf(Collider2D& collider) {
    if (collider.shapeStale_) {
        collider.shape_ = ColliderShape2D::MakeQuad(collider.corners_);
        collider.shapeStale_ = false;
    }
    return collider.shape_;
}

void Physics2D::SyncAll() {
    // A transform lists itself the first time it goes stale after having been read, and a
    // collider's setters list its transform too: nothing else can have changed.
    for (Transform* t : moved_) {
        t->listedAsMoved_ = false;
        const uint32_t version = t->WorldVersion();
        for (Collider2D* c = t->colliders_; c != nullptr; c = c->nextOnObject_) {
            if (version == c->builtVersion_ && !c->settingsChanged_) continue;
            c->builtVersion_ = version;
            c->settingsChanged_ = false;
            Refresh(*c);
        }
    }
    moved_.clear();
}

void Physics2D::SyncTransforms() {
    SyncAll();
}

// ---------------------------------------------------------------- trigger pass

void Physics2D::RunTriggerPass() {
    if (inPass_) return;  // a contact handler asking for another pass gets none
    inPass_ = true;
    struct PassGuard {
        bool& flag;
        ~PassGuard() { flag = false; }
    } guard{inPass_};

    SyncAll();
    // Every new contact is found before any is delivered, so handlers that change the scene
    // cannot disturb the search; delivery then skips what they made obsolete.
    contacts_.clear();
    for (Collider2D* reporter : reporters_) CollectContacts(*reporter);
    DeliverContacts();
}

void Physics2D::CollectContacts(Collider2D& reporter) {
    candidates_.clear();
    const ColliderShape2D& shape = ShapeOf(reporter);
    if (shape.kind == ColliderShape2D::Kind::Empty || IsDoomed(reporter.gameObject())) {
        reporter.overlaps_.clear();
        return;
    }
    const uint32_t reporterLayerBit = LayerBit(reporter.gameObject().Layer());
    boxes_.ForEachTouching(shape.min, shape.max, [&](size_t i) {
        Collider2D* c = colliders_[i];
        if (&c->gameObject() == &reporter.gameObject() || !AcceptsLayer(reporter.contactMask, *c) ||
            (c->contactMask & reporterLayerBit) == 0)
            return;
        if (!shape.Overlaps(ShapeOf(*c)) || IsDoomed(c->gameObject())) return;
        candidates_.push_back(c);
    });
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
    for (Collider2D* other : candidates_) {
        if (!std::binary_search(reporter.overlaps_.begin(), reporter.overlaps_.end(), other->serial_)) {
            contacts_.push_back({Ref<Collider2D>(&reporter), Ref<Collider2D>(other), reporter.serial_, other->serial_});
        }
    }
    reporter.overlaps_.clear();
    if (reporter.overlaps_.capacity() < kTypicalOverlaps) reporter.overlaps_.reserve(kTypicalOverlaps);
    for (const Collider2D* other : candidates_) reporter.overlaps_.push_back(other->serial_);
}

bool Physics2D::StillLive(const Ref<Collider2D>& ref, uint64_t serial) {
    const Collider2D* c = ref.Get();
    return c && c->serial_ == serial && c->IsActiveAndEnabled() && !IsDoomed(c->gameObject());
}

void Physics2D::DeliverContacts() {
    for (size_t i = 0; i < contacts_.size(); ++i) {
        const PendingContact contact = contacts_[i];
        if (!StillLive(contact.reporter, contact.reporterSerial) || !StillLive(contact.other, contact.otherSerial))
            continue;
        GameObject& obj = contact.reporter->gameObject();
        // Handlers may add components; those join in from the next contact on.
        const size_t count = obj.Components().size();
        for (size_t k = 0; k < count; ++k) {
            if (k > 0 && !StillLive(contact.reporter, contact.reporterSerial)) break;
            Collider2D* other = contact.other.Get();
            if (!other) break;
            obj.Components()[k]->OnTriggerEnter2D(*other);
        }
    }
    contacts_.clear();
}

// ---------------------------------------------------------------- queries

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    if (!IsFinite(point)) return nullptr;
    SyncTransforms();
    Collider2D* first = nullptr;
    VisitContaining(point, layerMask, [&first](Collider2D* c) {
        if (!first || c->serial_ < first->serial_) first = c;
    });
    return first;
}

size_t Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!IsFinite(point)) return 0;
    SyncTransforms();
    VisitContaining(point, layerMask, [&out](Collider2D* c) { out.push_back(c); });
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
    return out.size();
}

float Physics2D::RayReach(Vector2 origin) {
    float reach = 0.0f;
    for (Collider2D* c : colliders_) {
        const ColliderShape2D& s = ShapeOf(*c);
        const float dx = std::fmax(std::fabs(s.min.x - origin.x), std::fabs(s.max.x - origin.x));
        const float dy = std::fmax(std::fabs(s.min.y - origin.y), std::fabs(s.max.y - origin.y));
        reach = std::fmax(reach, std::sqrt(dx * dx + dy * dy));
    }
    return reach + 1.0f;
}

template <class Visit>
void Physics2D::CastRay(Vector2 origin, Vector2 direction, float maxDistance, uint32_t layerMask, Visit&& visit) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return;
    SyncTransforms();
    const float length = direction.Length();
    const Vector2 unit = length > 0.0f ? direction / length : Vector2{};
    float reach = maxDistance;
    if (length > 0.0f && !(reach <= kLongRay)) reach = std::fmin(reach, RayReach(origin));
    if (!(length > 0.0f) || !(reach > 1e-6f)) {
        // A ray that goes nowhere meets only what contains its origin.
        VisitContaining(origin, layerMask, [&](Collider2D* c) { visit(RaycastHit2D{c, origin, 0.0f, -unit}); });
        return;
    }
    const Vector2 end = origin + unit * reach;
    for (Collider2D* c : colliders_) {
        if (!AcceptsLayer(layerMask, *c) || IsDoomed(c->gameObject())) continue;
        const ColliderShape2D& shape = ShapeOf(*c);
        if (shape.Contains(origin)) {
            visit(RaycastHit2D{c, origin, 0.0f, -unit});
        } else if (const auto hit = shape.RayCast(origin, end)) {
            const float distance = hit->fraction * reach;
            visit(RaycastHit2D{c, origin + unit * distance, distance, hit->normal});
        }
    }
}

template <class Visit>
void Physics2D::VisitContaining(Vector2 point, uint32_t layerMask, Visit&& visit) {
    boxes_.ForEachTouching(point, point, [&](size_t i) {
        Collider2D* c = colliders_[i];
        if (!AcceptsLayer(layerMask, *c) || !ShapeOf(*c).Contains(point) || IsDoomed(c->gameObject())) return;
        visit(c);
    });
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance,
                                               uint32_t layerMask) {
    std::optional<RaycastHit2D> best;
    CastRay(origin, direction, maxDistance, layerMask, [&best](const RaycastHit2D& hit) {
        if (!best || hit.distance < best->distance ||
            (hit.distance == best->distance && hit.collider->serial_ < best->collider->serial_)) {
            best = hit;
        }
    });
    return best;
}

size_t Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float maxDistance, uint32_t layerMask,
                             std::vector<RaycastHit2D>& out) {
    out.clear();
    CastRay(origin, direction, maxDistance, layerMask, [&out](const RaycastHit2D& hit) { out.push_back(hit); });
    std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->serial_ < b.collider->serial_;
    });
    return out.size();
}

}  // namespace engine
