#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/GhostTrack.h"

namespace engine {
class SpriteRenderer;
class Template;
}  // namespace engine

namespace game {

struct ReplayIdentity;

/// The ghost of a kept run: the body's picture, translucent and in a colour of its own, going where
/// that run's body went as the player's attempt goes on, tick of play by tick of play. It has no
/// collider, plays no sound and reads nothing but game time, so it never changes the player's game.
class GhostBody : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> look;  ///< the picture; hidden while the kept body was gone

    /// The ghost of the course's kept best run, made from `prefab` under `parent` and playing from the
    /// attempt's start; null when the ghost is switched off or the course has no whole kept run.
    static GhostBody* StartBest(const engine::Template* prefab, engine::GameObject& parent,
                                const ReplayIdentity& course);
    /// The ghost of `track`, made from `prefab` under `parent` and playing from `playedTicks` ticks of play into the
    /// attempt; null when the ghost is switched off.
    static GhostBody* Start(const engine::Template* prefab, engine::GameObject& parent, GhostTrack track,
                            int playedTicks = 0);

    /// Follows `track` from the start of the attempt (the next tick of play is its first), or from `playedTicks`
    /// ticks of play into it.
    void Play(GhostTrack track, int playedTicks = 0);
    /// Hides the ghost until it plays again.
    void Stop();
    /// Ticks of play followed so far.
    [[nodiscard]] int PlayedTicks() const { return played_; }
    /// The ghost shows now.
    [[nodiscard]] bool Showing() const;

private:
    void Update() override;
    void Place();

    GhostTrack track_;
    int played_ = 0;
    bool playing_ = false;
};

}  // namespace game
