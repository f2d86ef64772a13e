/*
 * Keeps a banner's load state and visibility flag, from which the network decides each frame
 * whether to draw the strip. Nothing is drawn or announced from here, except that a failed load
 * raises `onLoadFailed`.
 */
#include "game/standins/ads/LocalBannerView.h"

#include <utility>

#include "game/standins/ads/LocalAdNetwork.h"

namespace game {

LocalBannerView::LocalBannerView(engine::Ref<LocalAdNetwork> network, std::string unitId, AdSize size,
                                 AdPosition position)
    : network_(network), unitId_(std::move(unitId)), size_(size), position_(position) {}

void LocalBannerView::LoadAd() {
    LocalAdNetwork* network = network_.Get();
    if (network == nullptr || state_ == State::Loading || state_ == State::Destroyed) return;
    // Reloading a loaded banner takes it off screen until the new load fills.
    state_ = State::Loading;
    network->BeginLoad([weak = weak_from_this()](bool filled) {
        if (auto self = weak.lock()) self->FinishLoad(filled);
    });
}

void LocalBannerView::Show() {
    // Already the initial value, so a loaded banner appears without this call.
    visible_ = true;
}

void LocalBannerView::Hide() {
    visible_ = false;
}

void LocalBannerView::Destroy() {
    state_ = State::Destroyed;
}

void LocalBannerView::FinishLoad(bool filled) {
    if (state_ != State::Loading) return;  // destroyed meanwhile
    state_ = filled ? State::Loaded : State::Failed;
    if (!filled) onLoadFailed.Invoke(std::string(LocalAdNetwork::kNoFillMessage));
}

}  // namespace game
