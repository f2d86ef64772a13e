/*
 * Runs three separate request cycles, one per advertisement format. Awake reads the unit
 * identifiers, Start makes the first requests, and each request creates a fresh advertisement
 * object, attaches its listeners and then loads it. A failed load starts a routine that waits and
 * calls the same request again, while closing an interstitial or rewarded advertisement requests
 * its successor at once. The show and hide methods act on the current object and queue nothing
 * when there is none. The two video callbacks wait in fields between ShowVideoAds and the events
 * that consume them.
 */
#include "game/services/MyAds.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/data/SettingsStore.h"

namespace game {

void MyAds::ShowBannerAds() {
    if (m_bannerAdInstance) m_bannerAdInstance->Show();
}

void MyAds::HideBannerAds() {
    if (m_bannerAdInstance) m_bannerAdInstance->Hide();
}

void MyAds::ShowInterstitialAds() {
    if (m_interstitialAdInstance && m_interstitialAdInstance->IsLoaded()) m_interstitialAdInstance->Show();
}

bool MyAds::IsVideoAdsAvailable() const {
    return m_rewardedAdInstance && m_rewardedAdInstance->IsLoaded();
}

void MyAds::ShowVideoAds(std::function<void()> rewardCallback, std::function<void()> closeCallback) {
    if (!IsVideoAdsAvailable()) return;
    // Both callbacks are stored before Show, because the reward and close handlers look them up in
    // these fields. A player who closes early leaves the reward callback unused, and the next
    // successful call overwrites it.
    OnRewardVideoAdCallback = std::move(rewardCallback);
    OnCloseVideoAdCallback = std::move(closeCallback);
    videoAdsFailing = false;  // one had loaded: the next load starts with a clean slate
    m_rewardedAdInstance->Show();
}

void MyAds::Awake() {
    Instance = this;
    // The identifiers must be in place before Start, which makes the first requests with them.
    BANNER_AD_ID = ReadSetting(SETTING_ADS_BANNER_ID, DEFAULT_BANNER_AD_ID);
    INTERSTITIAL_AD_ID = ReadSetting(SETTING_ADS_INTERSTITIAL_ID, DEFAULT_INTERSTITIAL_AD_ID);
    VIDEO_AD_ID = ReadSetting(SETTING_ADS_REWARDED_ID, DEFAULT_VIDEO_AD_ID);
}

void MyAds::Start() {
    IAdClient* client = adClient.Get();
    if (client == nullptr) return;
    client->Initialize([] {});  // nothing waits for the initialisation
    RequestBannerAds();
    RequestInterstitialAds();
    RequestVideoAds();
}

void MyAds::RequestBannerAds() {
    IAdClient* client = adClient.Get();
    if (client == nullptr) return;
    // A banner made by an earlier request (one that failed to load) is released with the field.
    m_bannerAdInstance = client->CreateBannerView(BANNER_AD_ID, AdSize::Banner(), AdPosition::Top);
    if (!m_bannerAdInstance) return;
    const engine::Ref<MyAds> self(this);
    // The listener is attached before LoadAd so that no failure is missed, and its reference is
    // tested because the event may fire after this component is gone.
    m_bannerAdInstance->onLoadFailed.AddListener([self](const std::string& error) {
        if (self) self->OnBannerAdsLoadFailed(error);
    });
    m_bannerAdInstance->LoadAd();
}

void MyAds::RequestInterstitialAds() {
    IAdClient* client = adClient.Get();
    if (client == nullptr) return;
    // The previous interstitial is destroyed explicitly before its replacement is made; the first
    // request has none.
    if (m_interstitialAdInstance) m_interstitialAdInstance->Destroy();
    m_interstitialAdInstance = client->CreateInterstitialAd(INTERSTITIAL_AD_ID);
    if (!m_interstitialAdInstance) return;
    const engine::Ref<MyAds> self(this);
    m_interstitialAdInstance->onClosed.AddListener([self] {
        if (self) self->OnInterstitialAdsClosed();
    });
    m_interstitialAdInstance->onLoadFailed.AddListener([self](const std::string& error) {
        if (self) self->OnInterstitialLoadFailed(error);
    });
    m_interstitialAdInstance->LoadAd();
}

void MyAds::RequestVideoAds() {
    IAdClient* client = adClient.Get();
    if (client == nullptr) return;
    m_rewardedAdInstance = client->CreateRewardedAd(VIDEO_AD_ID);
    if (!m_rewardedAdInstance) return;
    const engine::Ref<MyAds> self(this);
    m_rewardedAdInstance->onUserEarnedReward.AddListener([self] {
        if (self) self->OnVideoAdsRewarded();
    });
    m_rewardedAdInstance->onClosed.AddListener([self] {
        if (self) self->OnVideoAdsClosed();
    });
    m_rewardedAdInstance->onLoadFailed.AddListener([self](const std::string& error) {
        if (self) self->OnVideoAdsLoadFailed(error);
    });
    m_rewardedAdInstance->LoadAd();
}

void MyAds::OnBannerAdsLoadFailed(const std::string& /*error*/) {
    StartRoutine(WaitRequestBannerAds());
}

void MyAds::OnInterstitialLoadFailed(const std::string& /*error*/) {
    StartRoutine(WaitRequestInterstitialAds());
}

void MyAds::OnInterstitialAdsClosed() {
    RequestInterstitialAds();
}

void MyAds::OnVideoAdsLoadFailed(const std::string& /*error*/) {
    // The flag survives a later successful load, but IsVideoAdsFailing also tests availability and
    // so answers false by then; ShowVideoAds finally clears it.
    videoAdsFailing = true;
    StartRoutine(WaitRequestVideoAds());
}

void MyAds::OnVideoAdsRewarded() {
    // Taken out of the field before it runs: it may show another advertisement with new callbacks.
    std::function<void()> callback = std::exchange(OnRewardVideoAdCallback, nullptr);
    if (callback) callback();
}

void MyAds::OnVideoAdsClosed() {
    // The next load starts before the callback runs, so a callback that asks IsVideoAdsAvailable
    // gets the answer for the new advertisement, not the one just closed.
    RequestVideoAds();
    std::function<void()> callback = std::exchange(OnCloseVideoAdCallback, nullptr);
    if (callback) callback();
}

engine::Routine MyAds::WaitRequestBannerAds() {
    // Each failure leads to one new request: a load that fails at game second 12 is requested
    // again at 17, and another failure starts another wait.
    co_await engine::WaitSeconds{RETRY_REQUEST_SECONDS};
    RequestBannerAds();
}

engine::Routine MyAds::WaitRequestInterstitialAds() {
    co_await engine::WaitSeconds{RETRY_REQUEST_SECONDS};
    RequestInterstitialAds();
}

engine::Routine MyAds::WaitRequestVideoAds() {
    co_await engine::WaitSeconds{RETRY_REQUEST_SECONDS};
    RequestVideoAds();
}

std::string MyAds::ReadSetting(std::string_view key, std::string_view defaultValue) const {
    const engine::SettingsStore* settings = engine().Settings();
    std::string value = settings != nullptr ? settings->GetString(key, defaultValue) : std::string(defaultValue);
    // An empty identifier names no unit; it is a damaged setting, not a choice.
    return value.empty() ? std::string(defaultValue) : value;
}

}  // namespace game
