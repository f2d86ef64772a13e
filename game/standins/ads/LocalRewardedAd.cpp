/*
 * Takes a rewarded advertisement from load to show to close, ignoring calls that do not fit its
 * current state. The network calls back later through weak references, so an advertisement dropped
 * meanwhile is skipped.
 */
#include "game/standins/ads/LocalRewardedAd.h"

#include <utility>

#include "game/standins/ads/LocalAdNetwork.h"

namespace game {

LocalRewardedAd::LocalRewardedAd(engine::Ref<LocalAdNetwork> network, std::string unitId)
    : network_(network), unitId_(std::move(unitId)) {}

void LocalRewardedAd::LoadAd() {
    LocalAdNetwork* network = network_.Get();
    // A loading, loaded or showing advertisement is not loaded again; a closed one is spent and may load anew.
    if (network == nullptr || state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing) return;
    state_ = State::Loading;
    // A spent advertisement may be loaded again, and each load can earn one reward.
    rewardEarned_ = false;
    network->BeginLoad([weak = weak_from_this()](bool filled) {
        if (auto self = weak.lock()) self->FinishLoad(filled);
    });
}

void LocalRewardedAd::Show() {
    LocalAdNetwork* network = network_.Get();
    if (network == nullptr || state_ != State::Loaded) return;
    const std::weak_ptr<LocalRewardedAd> weak = weak_from_this();
    const bool shown = network->ShowFullScreen(
        true,
        [weak] {
            if (auto self = weak.lock()) self->EarnReward();
        },
        [weak] {
            if (auto self = weak.lock()) self->FinishShow();
        });
    // Setting the state after the call is in time, because the network queues both events for a
    // later delivery instead of running them inside ShowFullScreen.
    if (shown) state_ = State::Showing;
}

void LocalRewardedAd::FinishLoad(bool filled) {
    if (state_ != State::Loading) return;
    state_ = filled ? State::Loaded : State::Failed;
    if (!filled) onLoadFailed.Invoke(std::string(LocalAdNetwork::kNoFillMessage));
}

void LocalRewardedAd::EarnReward() {
    // The reward counts only before FinishShow; the queue keeps that order, as the overlay reports
    // the reward before the close.
    if (state_ != State::Showing || rewardEarned_) return;
    rewardEarned_ = true;
    onUserEarnedReward.Invoke();
}

void LocalRewardedAd::FinishShow() {
    if (state_ != State::Showing) return;
    state_ = State::Closed;
    onClosed.Invoke();
}

}  // namespace game
