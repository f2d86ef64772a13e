#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/services/ads/IBannerView.h"

namespace game {

class LocalAdNetwork;

/// A banner of the local ad network. It is on screen while loaded, shown and not destroyed;
/// the network draws the strip for it.
class LocalBannerView final : public IBannerView, public std::enable_shared_from_this<LocalBannerView> {
public:
    LocalBannerView(engine::Ref<LocalAdNetwork> network, std::string unitId, AdSize size, AdPosition position);

    void LoadAd() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    /// Loaded, shown and not destroyed.
    [[nodiscard]] bool IsDisplayed() const { return state_ == State::Loaded && visible_; }
    /// Its size in density-independent pixels.
    [[nodiscard]] AdSize Size() const { return size_; }
    /// The screen edge it sits at.
    [[nodiscard]] AdPosition Position() const { return position_; }

private:
    enum class State { Idle, Loading, Loaded, Failed, Destroyed };

    void FinishLoad(bool filled);

    engine::Ref<LocalAdNetwork> network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    State state_ = State::Idle;
    bool visible_ = true;
};

}  // namespace game
