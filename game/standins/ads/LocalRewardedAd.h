#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/services/ads/IRewardedAd.h"

namespace game {

class LocalAdNetwork;

/// A rewarded advertisement of the local ad network: loaded once, shown once on the network's
/// overlay, the reward earned when its countdown runs out (at most once).
class LocalRewardedAd final : public IRewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
public:
    LocalRewardedAd(engine::Ref<LocalAdNetwork> network, std::string unitId);

    void LoadAd() override;
    [[nodiscard]] bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

private:
    enum class State { Idle, Loading, Loaded, Showing, Closed, Failed };

    void FinishLoad(bool filled);
    void EarnReward();
    void FinishShow();

    engine::Ref<LocalAdNetwork> network_;
    std::string unitId_;
    State state_ = State::Idle;
    bool rewardEarned_ = false;
};

}  // namespace game
