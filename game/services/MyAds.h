#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/services/ads/IAdClient.h"

namespace game {

/// The game's advertising service: keeps one banner, one interstitial and one rewarded
/// advertisement loaded through the advertising client, reloads each after it is shown and
/// retries a failed load every 5 seconds of game time (so never while the game is paused).
/// The three unit identifiers are settings read from the settings store, with defaults.
class MyAds : public engine::Component {
public:
    engine::Ref<IAdClient> adClient;  ///< the advertising client (not owned)

    /// The single advertising service.
    static inline constinit thread_local engine::Ref<MyAds> Instance;

    /// Settings keys of the three unit identifiers, and their defaults.
    static constexpr std::string_view SETTING_ADS_BANNER_ID = "SETTING_ADS_BANNER_ID";
    static constexpr std::string_view SETTING_ADS_INTERSTITIAL_ID = "SETTING_ADS_INTERSTITIAL_ID";
    static constexpr std::string_view SETTING_ADS_REWARDED_ID = "SETTING_ADS_REWARDED_ID";
    static constexpr std::string_view DEFAULT_BANNER_AD_ID = "ca-app-pub-0000000000000000/1000000001";
    static constexpr std::string_view DEFAULT_INTERSTITIAL_AD_ID = "ca-app-pub-0000000000000000/1000000002";
    static constexpr std::string_view DEFAULT_VIDEO_AD_ID = "ca-app-pub-0000000000000000/1000000003";
    /// Game seconds between a failed load and the next request of that format.
    static constexpr float RETRY_REQUEST_SECONDS = 5.0f;

    /// Shows the banner, if one has been requested.
    void ShowBannerAds();
    /// Hides the banner, if one has been requested.
    void HideBannerAds();
    /// Shows the interstitial if it has finished loading; otherwise nothing (the call is not remembered).
    void ShowInterstitialAds();
    /// Whether the rewarded advertisement has finished loading.
    [[nodiscard]] bool IsVideoAdsAvailable() const;
    /// Whether the last load of a rewarded advertisement failed (offline, no fill) and none has
    /// loaded since: the player cannot have one for now, while a retry is pending.
    [[nodiscard]] bool IsVideoAdsFailing() const { return videoAdsFailing && !IsVideoAdsAvailable(); }
    /// Shows the loaded rewarded advertisement, keeping the callbacks for its reward and close;
    /// with none loaded, nothing happens and neither callback is kept or run.
    void ShowVideoAds(std::function<void()> rewardCallback, std::function<void()> closeCallback);

protected:
    void Awake() override;
    void Start() override;

private:
    void RequestBannerAds();
    void RequestInterstitialAds();
    void RequestVideoAds();
    void OnBannerAdsLoadFailed(const std::string& error);
    void OnInterstitialLoadFailed(const std::string& error);
    void OnInterstitialAdsClosed();
    void OnVideoAdsLoadFailed(const std::string& error);
    void OnVideoAdsRewarded();
    void OnVideoAdsClosed();
    engine::Routine WaitRequestBannerAds();
    engine::Routine WaitRequestInterstitialAds();
    engine::Routine WaitRequestVideoAds();
    [[nodiscard]] std::string ReadSetting(std::string_view key, std::string_view defaultValue) const;

    std::shared_ptr<IBannerView> m_bannerAdInstance;
    std::shared_ptr<IInterstitialAd> m_interstitialAdInstance;
    std::shared_ptr<IRewardedAd> m_rewardedAdInstance;
    bool videoAdsFailing = false;
    std::function<void()> OnRewardVideoAdCallback;
    std::function<void()> OnCloseVideoAdCallback;
    // Settings, read once when the object is created.
    std::string BANNER_AD_ID{DEFAULT_BANNER_AD_ID};
    std::string INTERSTITIAL_AD_ID{DEFAULT_INTERSTITIAL_AD_ID};
    std::string VIDEO_AD_ID{DEFAULT_VIDEO_AD_ID};
};

}  // namespace game
