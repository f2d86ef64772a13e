#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/services/ads/IBannerView.h"
#include "game/services/ads/IInterstitialAd.h"
#include "game/services/ads/IRewardedAd.h"

namespace game {

/// The advertising client the game talks to: it makes banner, interstitial and rewarded
/// advertisements for unit identifiers issued by the ad network. Every event of the
/// advertisements it makes is delivered on the main thread, from the engine's frame loop.
class IAdClient {
public:
    virtual ~IAdClient() = default;

    /// Starts the client; `onInitialized` (may be empty) runs once it is ready. Loads may be asked for at once.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    /// A new banner view for a unit, of the given size at the given edge of the screen; it loads nothing yet.
    [[nodiscard]] virtual std::shared_ptr<IBannerView> CreateBannerView(std::string unitId, AdSize size,
                                                                        AdPosition position) = 0;
    /// A new interstitial for a unit; it loads nothing yet.
    [[nodiscard]] virtual std::shared_ptr<IInterstitialAd> CreateInterstitialAd(std::string unitId) = 0;
    /// A new rewarded advertisement for a unit; it loads nothing yet.
    [[nodiscard]] virtual std::shared_ptr<IRewardedAd> CreateRewardedAd(std::string unitId) = 0;
};

}  // namespace game
