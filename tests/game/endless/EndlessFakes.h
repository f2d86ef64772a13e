#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/services/MyAds.h"
#include "game/services/MyGameServices.h"
#include "game/services/ads/IAdClient.h"
#include "game/services/gameservices/IGameServicesClient.h"
#include "tests/support/LastMade.h"

namespace endlesstest {

/// An advertisement whose loading, reward and close the test decides.
struct FakeRewarded final : game::IRewardedAd {
    bool loaded = false;
    int shows = 0;
    void LoadAd() override {}
    [[nodiscard]] bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (!loaded) return;
        loaded = false;
        ++shows;
    }
    void Earn() { onUserEarnedReward.Invoke(); }
    void Close() { onClosed.Invoke(); }
};

/// An interstitial that is ready as soon as it is asked to load, and counts its showings.
struct FakeInterstitial final : game::IInterstitialAd {
    bool loaded = false;
    int* shows = nullptr;
    void LoadAd() override { loaded = true; }
    [[nodiscard]] bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (!loaded) return;
        loaded = false;
        ++*shows;
    }
    void Destroy() override { loaded = false; }
};

struct FakeBanner final : game::IBannerView {
    void LoadAd() override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};

/// The advertising client of the endless tests: rewarded advertisements load only when the test
/// says so; interstitials are always ready and are counted.
class FakeAdClient final : public engine::Component, public game::IAdClient {
public:
    std::vector<std::shared_ptr<FakeRewarded>> rewardeds;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    int interstitialShows = 0;

    void Initialize(std::function<void()> onInitialized) override {
        if (onInitialized) onInitialized();
    }
    std::shared_ptr<game::IBannerView> CreateBannerView(std::string, game::AdSize, game::AdPosition) override {
        return std::make_shared<FakeBanner>();
    }
    std::shared_ptr<game::IInterstitialAd> CreateInterstitialAd(std::string) override {
        auto ad = std::make_shared<FakeInterstitial>();
        ad->shows = &interstitialShows;
        interstitials.push_back(ad);
        return ad;
    }
    std::shared_ptr<game::IRewardedAd> CreateRewardedAd(std::string) override {
        rewardeds.push_back(std::make_shared<FakeRewarded>());
        return rewardeds.back();
    }
    /// The rewarded advertisement asked for last.
    [[nodiscard]] FakeRewarded& Rewarded() const { return test::LastMade(rewardeds, "rewarded advertisement"); }
    /// Closes the interstitial shown last, so the service asks for the next one.
    void CloseInterstitial() const {
        for (const auto& ad : interstitials) ad->onClosed.Invoke();
    }
};

/// A game-services client that signs in at once and records every reported score.
class FakeGameServices final : public engine::Component, public game::IGameServicesClient {
public:
    struct Report {
        std::string leaderboard;
        int64_t score;
    };
    std::vector<Report> reports;

    void Initialize() override {}
    void SetDebugLogEnabled(bool) override {}
    void Activate() override {}
    void Authenticate(game::SignInInteractivity, std::function<void(game::SignInStatus)> onStatus) override {
        onStatus(game::SignInStatus::Success);
    }
    void ReportScore(std::string_view leaderboardId, int64_t score, std::function<void(bool)>) override {
        reports.push_back({std::string(leaderboardId), score});
    }
    void ShowLeaderboardUI(std::string_view) override {}
};

/// Puts the fakes under the live services before they start (call before the first tick).
inline void InstallFakes(FakeAdClient*& ads, FakeGameServices*& services) {
    game::MyAds* myAds = game::MyAds::Instance.Get();
    game::MyGameServices* myServices = game::MyGameServices::Instance.Get();
    ASSERT_NE(myAds, nullptr);
    ASSERT_NE(myServices, nullptr);
    ads = &myAds->gameObject().AddComponent<FakeAdClient>();
    myAds->adClient = ads;
    services = &myServices->gameObject().AddComponent<FakeGameServices>();
    myServices->client = services;
}

}  // namespace endlesstest
