/*
 * Moves a picture along a recorded track, using a count of played ticks as the position in it.
 * Both static starters end in Play, which stores the track and places the body at once; from then
 * on Update advances the count and Place turns it into a position or hides the picture.
 */
#include "game/gameplay/GhostBody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/MyStorage.h"
#include "game/gameplay/ReplayBook.h"

namespace game {

GhostBody* GhostBody::StartBest(const engine::Template* prefab, engine::GameObject& parent,
                                const ReplayIdentity& course) {
    const MyStorage* storage = MyStorage::Instance.Get();
    // Start tests the same things again; testing here avoids looking up the best track when no
    // ghost can be made.
    if (!prefab || !storage || !storage->IsGhostOn()) return nullptr;
    std::optional<GhostTrack> track = ReplayBook::BestTrack(course);
    if (!track) return nullptr;
    return Start(prefab, parent, std::move(*track));
}

GhostBody* GhostBody::Start(const engine::Template* prefab, engine::GameObject& parent, GhostTrack track,
                            int playedTicks) {
    const MyStorage* storage = MyStorage::Instance.Get();
    if (!prefab || !storage || !storage->IsGhostOn()) return nullptr;
    GhostBody* ghost = parent.engine().Instantiate(*prefab, &parent.transform()).GetComponent<GhostBody>();
    if (ghost) ghost->Play(std::move(track), playedTicks);
    return ghost;
}

void GhostBody::Play(GhostTrack track, int playedTicks) {
    track_ = std::move(track);
    // A negative start counts as 0.
    played_ = std::max(0, playedTicks);
    playing_ = true;
    Place();
}

void GhostBody::Stop() {
    playing_ = false;
    if (engine::SpriteRenderer* picture = look.Get()) picture->SetEnabled(false);
}

bool GhostBody::Showing() const {
    const engine::SpriteRenderer* picture = look.Get();
    return playing_ && picture && picture->Enabled() && gameObject().ActiveInHierarchy();
}

void GhostBody::Update() {
    if (!playing_) return;
    // One sample step per tick of play; a paused game holds the ghost where it is.
    if (engine().DeltaTime() > 0.0f) ++played_;
    Place();
}

void GhostBody::Place() {
    // With samples 3 ticks apart, a count of 4 lies a third of the way from sample 1 to sample 2.
    const std::optional<engine::Vector2> at = playing_ ? track_.At(static_cast<float>(played_)) : std::nullopt;
    // Past the track's end this hides the picture, though playing_ stays true and the count runs
    // on.
    if (engine::SpriteRenderer* picture = look.Get()) picture->SetEnabled(at.has_value());
    if (!at) return;
    const engine::Vector3 p = transform().Position();
    transform().SetPosition({at->x, at->y, p.z});
}

}  // namespace game
