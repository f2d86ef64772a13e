#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/services/ads/IInterstitialAd.h"

namespace game {

class LocalAdNetwork;

/// An interstitial of the local ad network: loaded once, shown once on the network's overlay.
class LocalInterstitialAd final : public IInterstitialAd, public std::enable_shared_from_this<LocalInterstitialAd> {
public:
    LocalInterstitialAd(engine::Ref<LocalAdNetwork> network, std::string unitId);

    void LoadAd() override;
    [[nodiscard]] bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;
    void Destroy() override;

private:
    enum class State { Idle, Loading, Loaded, Showing, Closed, Failed, Destroyed };

    void FinishLoad(bool filled);
    void FinishShow();

    engine::Ref<LocalAdNetwork> network_;
    std::string unitId_;
    State state_ = State::Idle;
};

}  // namespace game
