/*
 * Plays the advertising service against a scripted client, with no network and no real
 * advertisements. Each test moves time on by stepping the engine, at 60 frames to the game second,
 * and plays the network and the viewer by setting a fake's loaded flag or firing its failure,
 * reward or close event. The fakes only count and remember, so whatever happens between two events
 * is the doing of MyAds. The client keeps every object it hands out, which lets a test compare an
 * advertisement with the one requested after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/services/MyAds.h"
#include "tests/support/LastMade.h"

namespace {

using game::MyAds;
// ---------------------------------------------------------------- a scripted client

/// The test says when each load ends and when a shown advertisement reports its events.
struct FakeBanner final : game::IBannerView {
    std::string unitId;
    int loads = 0;
    bool visible = true;
    bool destroyed = false;
    void LoadAd() override { ++loads; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void Destroy() override { destroyed = true; }
    // No fake reports a result by itself: a load stays under way until the test fires an event or
    // sets the loaded flag.
    void Fail() { onLoadFailed.Invoke("offline"); }
};

struct FakeInterstitial final : game::IInterstitialAd {
    std::string unitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
    bool destroyed = false;
    void LoadAd() override { ++loads; }
    [[nodiscard]] bool IsLoaded() const override { return loaded; }
    void Show() override {
        // One load pays for one show. A call with nothing loaded leaves the count alone, and a
        // second show needs the test to set the flag again.
        if (!loaded) return;
        loaded = false;
        ++shows;
    }
    void Destroy() override { destroyed = true; }
    void Fail() { onLoadFailed.Invoke("offline"); }
    void Close() { onClosed.Invoke(); }
};

// Earning and closing are separate events, so a test can close without a reward, or report the
// reward twice before the close.
struct FakeRewarded final : game::IRewardedAd {
    std::string unitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
    void LoadAd() override { ++loads; }
    [[nodiscard]] bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (!loaded) return;
        loaded = false;
        ++shows;
    }
    void Fail() { onLoadFailed.Invoke("offline"); }
    void Earn() { onUserEarnedReward.Invoke(); }
    void Close() { onClosed.Invoke(); }
};

// The vectors share ownership of what they hand out, so a reference to an older advertisement
// stays good after MyAds has moved on to the next. The client is itself a component, so it can sit
// on the same object as MyAds and live as long.
class FakeAdClient final : public engine::Component, public game::IAdClient {
public:
    int initializeCalls = 0;
    std::vector<std::shared_ptr<FakeBanner>> banners;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    std::vector<std::shared_ptr<FakeRewarded>> rewardeds;

    void Initialize(std::function<void()> onInitialized) override {
        ++initializeCalls;
        // Answers within the call, so the requests that follow initialisation are already made
        // when the single step in SetUp returns.
        if (onInitialized) onInitialized();
    }
    std::shared_ptr<game::IBannerView> CreateBannerView(std::string unitId, game::AdSize size,
                                                        game::AdPosition position) override {
        // Checked on each banner request, retries included. These are EXPECT checks because the
        // ASSERT forms return without a value, which a function with a result can't do.
        EXPECT_EQ(size, game::AdSize::Banner());
        EXPECT_EQ(position, game::AdPosition::Top);
        banners.push_back(std::make_shared<FakeBanner>());
        banners.back()->unitId = std::move(unitId);
        return banners.back();
    }
    std::shared_ptr<game::IInterstitialAd> CreateInterstitialAd(std::string unitId) override {
        interstitials.push_back(std::make_shared<FakeInterstitial>());
        interstitials.back()->unitId = std::move(unitId);
        return interstitials.back();
    }
    std::shared_ptr<game::IRewardedAd> CreateRewardedAd(std::string unitId) override {
        rewardeds.push_back(std::make_shared<FakeRewarded>());
        rewardeds.back()->unitId = std::move(unitId);
        return rewardeds.back();
    }
    // Looked up anew on each call: after a retry or a close the same call names the newer object.
    // Take a reference first if the older one is still needed.
    [[nodiscard]] FakeBanner& Banner() const { return test::LastMade(banners, "banner"); }
    [[nodiscard]] FakeInterstitial& Interstitial() const { return test::LastMade(interstitials, "interstitial"); }
    [[nodiscard]] FakeRewarded& Rewarded() const { return test::LastMade(rewardeds, "rewarded advertisement"); }
};

/// MyAds over the scripted client, started (its first frame has run).
class MyAdsRules : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.SetSettings(&settings_);
        engine::GameObject& obj = engine_.CreateObject("Ads");
        client_ = &obj.AddComponent<FakeAdClient>();
        ads_ = &obj.AddComponent<MyAds>();
        // Must be set before the step below, since that first frame is when MyAds starts and turns
        // to its client.
        ads_->adClient = client_;
        engine_.Step(1);
    }
    /// Requests so far of each format: banner, interstitial, rewarded.
    [[nodiscard]] std::vector<size_t> Requests() const {
        // Counts objects created, not loads; each fake has its own load count for that.
        return {client_->banners.size(), client_->interstitials.size(), client_->rewardeds.size()};
    }
    void FailAll() const {
        client_->Banner().Fail();
        client_->Interstitial().Fail();
        client_->Rewarded().Fail();
    }

    // Declared before the engine and so destroyed after it, because the engine is given a pointer
    // to this store.
    engine::MemorySettingsStore settings_;
    engine::Engine engine_;
    FakeAdClient* client_ = nullptr;
    MyAds* ads_ = nullptr;
};

TEST_F(MyAdsRules, StartInitialisesAndRequestsEachFormatOnceWithTheDefaultUnits) {
    EXPECT_EQ(MyAds::Instance.Get(), ads_);
    EXPECT_EQ(client_->initializeCalls, 1);
    EXPECT_EQ(Requests(), (std::vector<size_t>{1, 1, 1}));
    EXPECT_EQ(client_->Banner().loads, 1);
    EXPECT_EQ(client_->Interstitial().loads, 1);
    EXPECT_EQ(client_->Rewarded().loads, 1);
    EXPECT_EQ(client_->Banner().unitId, MyAds::DEFAULT_BANNER_AD_ID);
    EXPECT_EQ(client_->Interstitial().unitId, MyAds::DEFAULT_INTERSTITIAL_AD_ID);
    EXPECT_EQ(client_->Rewarded().unitId, MyAds::DEFAULT_VIDEO_AD_ID);
    // Reading a setting must not write its default back, or a later change of the default would
    // not reach players who already have the old one stored.
    EXPECT_TRUE(settings_.Keys().empty()) << "defaults are read, not stored";
}

TEST_F(MyAdsRules, WithoutNetworkEveryFormatIsRequestedAgainFiveGameSecondsAfterEachFailure) {
    for (size_t cycle = 1; cycle <= 4; ++cycle) {
        FailAll();
        // The wait is 300 frames. At 290 nothing new may have been requested, and 20 more make
        // 310, just past it, so the two checks close in on five seconds from both sides.
        engine_.Step(290);  // 4.83 s
        EXPECT_EQ(Requests(), (std::vector<size_t>(3, cycle))) << "cycle " << cycle;
        engine_.Step(20);
        EXPECT_EQ(Requests(), (std::vector<size_t>(3, cycle + 1))) << "cycle " << cycle;
        // The newest object was loaded once: a retry makes a new object and leaves the failed one
        // alone.
        EXPECT_EQ(client_->Banner().loads, 1);
        EXPECT_EQ(client_->Interstitial().loads, 1);
        EXPECT_EQ(client_->Rewarded().loads, 1);
    }
    ASSERT_GE(client_->interstitials.size(), 4u) << "an interstitial was asked for after each failure";
    // Four failures leave five interstitials. Index 3 is the fourth, the last one that failed, and
    // the fifth is still loading.
    EXPECT_TRUE(client_->interstitials[3]->destroyed) << "the failed interstitial is destroyed before the next";
    // Ten seconds, twice the retry wait. Only a failure starts the wait, and the fifth requests
    // have not failed.
    engine_.Step(600);
    EXPECT_EQ(Requests(), (std::vector<size_t>(3, 5))) << "a load still under way is not retried";
}

TEST_F(MyAdsRules, RetryWaitsStandStillWhileTheGameIsPaused) {
    FailAll();
    engine_.Step(120);
    engine_.SetTimeScale(0.0f);
    // These 900 frames must not count. The wait sees 120 frames before the pause and 170 after it,
    // 290 in all and still short of 300; the last 20 bring it to 310.
    engine_.Step(900);
    EXPECT_EQ(Requests(), (std::vector<size_t>(3, 1)));
    engine_.SetTimeScale(1.0f);
    engine_.Step(170);
    EXPECT_EQ(Requests(), (std::vector<size_t>(3, 1)));
    engine_.Step(20);
    EXPECT_EQ(Requests(), (std::vector<size_t>(3, 2)));
}

TEST_F(MyAdsRules, BannerShowsAndHidesOnlyTheCurrentView) {
    ads_->HideBannerAds();
    EXPECT_FALSE(client_->Banner().visible);
    ads_->ShowBannerAds();
    EXPECT_TRUE(client_->Banner().visible);
    client_->Banner().Fail();
    // Long enough for the retry, so a second banner replaces the failed one and has to be the one
    // that Hide now reaches.
    engine_.Step(310);
    ASSERT_EQ(client_->banners.size(), 2u);
    ads_->HideBannerAds();
    EXPECT_FALSE(client_->banners[1]->visible);
    // Hiding keeps the view for a later show; it doesn't destroy it.
    EXPECT_FALSE(client_->banners[1]->destroyed);
}

TEST_F(MyAdsRules, InterstitialAskedForWhileLoadingIsNeverShownForThatCall) {
    ads_->ShowInterstitialAds();
    // The load ends after the request. If the call had been remembered, the 30 frames below would
    // show the advertisement in the middle of something else.
    client_->Interstitial().loaded = true;
    engine_.Step(30);
    EXPECT_EQ(client_->Interstitial().shows, 0);
    ads_->ShowInterstitialAds();
    EXPECT_EQ(client_->Interstitial().shows, 1);
}

TEST_F(MyAdsRules, ClosingAnInterstitialRequestsTheNextAtOnceWhichIsNotShownUntilLoaded) {
    client_->Interstitial().loaded = true;
    ads_->ShowInterstitialAds();
    // Taken before the close, because afterwards Interstitial() names the replacement.
    FakeInterstitial& first = client_->Interstitial();
    first.Close();
    // No frame has run since the close, so the next request came from within the close event
    // itself.
    ASSERT_EQ(client_->interstitials.size(), 2u);
    EXPECT_TRUE(first.destroyed);
    EXPECT_EQ(client_->Interstitial().loads, 1);
    ads_->ShowInterstitialAds();
    EXPECT_EQ(client_->Interstitial().shows, 0);
    EXPECT_EQ(first.shows, 1);
    client_->Interstitial().loaded = true;
    ads_->ShowInterstitialAds();
    EXPECT_EQ(client_->Interstitial().shows, 1);
}

/// Counts the runs of a reward and a close callback.
struct Calls {
    int reward = 0;
    int close = 0;
};

TEST_F(MyAdsRules, VideoAskedForWithNothingLoadedNeverRunsEitherCallback) {
    Calls early;
    Calls later;
    EXPECT_FALSE(ads_->IsVideoAdsAvailable());
    // Nothing is loaded, so this call is dropped along with its callbacks; they must not stay
    // behind and run for the later show.
    ads_->ShowVideoAds([&] { ++early.reward; }, [&] { ++early.close; });
    EXPECT_EQ(client_->Rewarded().shows, 0);
    client_->Rewarded().loaded = true;
    EXPECT_TRUE(ads_->IsVideoAdsAvailable());
    ads_->ShowVideoAds([&] { ++later.reward; }, [&] { ++later.close; });
    client_->Rewarded().Earn();
    ASSERT_FALSE(client_->rewardeds.empty());
    // The front entry is the advertisement that was shown, whatever has been requested since.
    client_->rewardeds.front()->Close();
    // The counts only go up, so a sum of zero means that neither callback ran.
    EXPECT_EQ(early.reward + early.close, 0);
    EXPECT_EQ(later.reward, 1);
    EXPECT_EQ(later.close, 1);
}

TEST_F(MyAdsRules, VideoWatchedToTheEndRewardsOnceClosesOnceAndTheNextIsRequestedFirst) {
    Calls calls;
    // The starting values are the opposite of what is expected, so a close callback that never ran
    // fails the checks at the end.
    size_t requestedBeforeClose = 0;
    int nextLoadsBeforeClose = 0;
    bool availableInClose = true;
    client_->Rewarded().loaded = true;
    ads_->ShowVideoAds([&] { ++calls.reward; },
                       [&] {
                           ++calls.close;
                           // Captured inside the callback, because the order matters: the
                           // replacement must already exist and be loading when the caller hears
                           // of the close.
                           requestedBeforeClose = client_->rewardeds.size();
                           nextLoadsBeforeClose = client_->Rewarded().loads;
                           availableInClose = ads_->IsVideoAdsAvailable();
                       });
    FakeRewarded& shown = client_->Rewarded();
    EXPECT_EQ(shown.shows, 1);
    shown.Earn();
    shown.Earn();  // a repeated report finds the callback cleared
    EXPECT_EQ(calls.reward, 1);
    EXPECT_EQ(calls.close, 0);
    shown.Close();
    EXPECT_EQ(calls.reward, 1);
    EXPECT_EQ(calls.close, 1);
    EXPECT_EQ(requestedBeforeClose, 2u);
    EXPECT_EQ(nextLoadsBeforeClose, 1);
    EXPECT_FALSE(availableInClose) << "a caller waiting inside its close callback waits for the new one";
}

TEST_F(MyAdsRules, VideoClosedEarlyRunsOnlyTheCloseCallback) {
    Calls first;
    Calls second;
    client_->Rewarded().loaded = true;
    ads_->ShowVideoAds([&] { ++first.reward; }, [&] { ++first.close; });
    // Closed without a reward, which leaves the first reward callback unused. The Rewarded() calls
    // below name the replacement requested by this close.
    client_->Rewarded().Close();
    EXPECT_EQ(first.reward, 0);
    EXPECT_EQ(first.close, 1);
    client_->Rewarded().loaded = true;
    ads_->ShowVideoAds([&] { ++second.reward; }, [&] { ++second.close; });
    client_->Rewarded().Earn();
    client_->Rewarded().Close();
    EXPECT_EQ(first.reward, 0) << "the next show replaced the unused reward callback";
    EXPECT_EQ(first.close, 1);
    EXPECT_EQ(second.reward, 1);
    EXPECT_EQ(second.close, 1);
}

// Builds its own engine because the settings must be filled before MyAds starts and reads them.
TEST(MyAdsSettings, UnitIdsComeFromTheSettingsStoreWithDefaultsForMissingOrEmptyOnes) {
    engine::MemorySettingsStore settings;
    settings.SetString(MyAds::SETTING_ADS_BANNER_ID, "ca-app-pub-1111111111111111/2222222222");
    settings.SetString(MyAds::SETTING_ADS_INTERSTITIAL_ID, "");
    // A value of the wrong type counts as missing: the integer 7 is not turned into a unit id, and
    // the default is used.
    settings.SetInt(MyAds::SETTING_ADS_REWARDED_ID, 7);
    engine::Engine engine;
    engine.SetSettings(&settings);
    engine::GameObject& obj = engine.CreateObject("Ads");
    auto& client = obj.AddComponent<FakeAdClient>();
    obj.AddComponent<MyAds>().adClient = &client;
    engine.Step(1);
    EXPECT_EQ(client.Banner().unitId, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(client.Interstitial().unitId, MyAds::DEFAULT_INTERSTITIAL_AD_ID);
    EXPECT_EQ(client.Rewarded().unitId, MyAds::DEFAULT_VIDEO_AD_ID);
}

}  // namespace
