#include "game/standins/ads/LocalInterstitialAd.h"

#include <utility>

#include "game/standins/ads/LocalAdNetwork.h"

namespace game {

LocalInterstitialAd::LocalInterstitialAd(engine::Ref<LocalAdNetwork> network, std::string unitId)
    : network_(network), unitId_(std::move(unitId)) {}

void LocalInterstitialAd::LoadAd() {
    LocalAdNetwork* network = network_.Get();
    // A loading, loaded or showing advertisement is not loaded again; a closed one is spent and may load anew.
    if (network == nullptr || state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing ||
        state_ == State::Destroyed) {
        return;
    }
    state_ = State::Loading;
    network->BeginLoad([weak = weak_from_this()](bool filled) {
        if (auto self = weak.lock()) self->FinishLoad(filled);
    });
}

void LocalInterstitialAd::Show() {
    LocalAdNetwork* network = network_.Get();
    if (network == nullptr || state_ != State::Loaded) return;
    const bool shown = network->ShowFullScreen(false, nullptr, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->FinishShow();
    });
    if (shown) state_ = State::Showing;
}

void LocalInterstitialAd::Destroy() {
    const bool wasShowing = state_ == State::Showing;
    state_ = State::Destroyed;
    // Its overlay goes too; the closed event it would send is dropped, as for any destroyed ad.
    if (LocalAdNetwork* network = network_.Get(); wasShowing && network != nullptr) network->CloseFullScreen();
}

void LocalInterstitialAd::FinishLoad(bool filled) {
    if (state_ != State::Loading) return;  // destroyed meanwhile
    state_ = filled ? State::Loaded : State::Failed;
    if (!filled) onLoadFailed.Invoke(std::string(LocalAdNetwork::kNoFillMessage));
}

void LocalInterstitialAd::FinishShow() {
    if (state_ != State::Showing) return;
    state_ = State::Closed;
    onClosed.Invoke();
}

}  // namespace game
