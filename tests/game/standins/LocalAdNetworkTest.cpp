/*
 * Drives the local advertisement network frame by frame, first on a bare engine and then inside
 * the started game through MyAds. An advertisement is created by the network, told to load, and
 * answered from the frame loop after a delay; a loaded one can then appear as a full-screen
 * overlay or a banner strip. Waits are counted in frames at 60 a second, so the fixture's latency
 * is 30 frames. Taps go through the UI, which shows whether an overlay really covers the game
 * button beneath it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/DontDestroyOnLoadObj.h"
#include "game/flow/SceneIdEnum.h"
#include "game/look/Palette.h"
#include "game/look/UiKit.h"
#include "game/services/MyAds.h"
#include "game/standins/ads/LocalAdBanner.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/standins/ads/LocalAdOverlay.h"
#include "tests/game/services/TapSupport.h"
#include "tests/support/GameFixture.h"

namespace {

using game::MyAds;
using uitest::Tap;

/// The local network on a persistent object, with a fixed 0.5 s latency, and a full-screen
/// game button beneath its overlay.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& obj = engine_.CreateObject("Services");
        // Keeps the network and its banner strip alive when a test replaces the scene.
        obj.AddComponent<game::DontDestroyOnLoadObj>();
        network_ = &obj.AddComponent<game::LocalAdNetwork>();
        // Equal bounds leave no spread in the latency, so a load is still pending after 29 frames
        // and answered after 31.
        network_->minLoadSeconds = network_->maxLoadSeconds = 0.5f;
        network_->rewardSeconds = 3.0f;
        engine::GameObject& canvas = game::kit::MakeCanvas(engine_, "GameCanvas", 10);
        under_ = &game::kit::MakeButton(canvas, "Under", game::kit::Place::Stretch(), "", game::palette::kGo,
                                        game::palette::kGoDark, [this] { ++underClicks_; });
    }
    /// A loaded advertisement of a kind, made and loaded through the network.
    template <class Ad>
    std::shared_ptr<Ad> Loaded(std::shared_ptr<Ad> ad) {
        ad->LoadAd();
        // The latency is 30 frames; one more keeps the check clear of rounding in the summed frame
        // times.
        engine_.Step(31);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }
    [[nodiscard]] game::LocalAdOverlay* Overlay() const { return network_->Overlay(); }

    engine::Engine engine_;
    game::LocalAdNetwork* network_ = nullptr;
    engine::Button* under_ = nullptr;
    int underClicks_ = 0;
};

TEST_F(LocalAdNetworkTest, LoadsEndAfterTheLatencyFilledOrFailedOnTheFrameLoop) {
    for (const bool fill : {true, false}) {
        network_->fillAds = fill;
        std::vector<std::string> failures;
        auto ad = network_->CreateInterstitialAd("unit");
        // Attached before LoadAd, so an answer given inside the call would be caught by the check
        // right after it.
        ad->onLoadFailed.AddListener([&](const std::string& why) { failures.push_back(why); });
        ad->LoadAd();
        EXPECT_TRUE(failures.empty()) << "nothing is reported from inside the call";
        engine_.Step(29);
        EXPECT_FALSE(ad->IsLoaded());
        EXPECT_TRUE(failures.empty());
        engine_.Step(2);
        EXPECT_EQ(ad->IsLoaded(), fill);
        EXPECT_EQ(failures.size(), fill ? 0u : 1u);
        // Two more seconds would expose a repeated answer or a retry that fails again.
        engine_.Step(120);
        EXPECT_EQ(failures.size(), fill ? 0u : 1u) << "one load, one answer";
    }
}

TEST_F(LocalAdNetworkTest, LatencyRunsInRealTimeWhileTheGameIsPaused) {
    // A full-screen advertisement sets the time scale to 0 itself, so a load counted in game time
    // would stand still while one is open.
    engine_.SetTimeScale(0.0f);
    auto ad = network_->CreateRewardedAd("unit");
    ad->LoadAd();
    engine_.Step(31);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(LocalAdNetworkTest, InterstitialOverlaySwallowsPressesPausesTheGameAndClosesAtOnce) {
    Tap(engine_, under_->gameObject());
    ASSERT_EQ(underClicks_, 1) << "the game button is reachable while no advertisement is shown";
    auto ad = Loaded(network_->CreateInterstitialAd("unit"));
    int closed = 0;
    ad->onClosed.AddListener([&] { ++closed; });
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "shown once";
    EXPECT_TRUE(network_->IsShowingFullScreen());
    EXPECT_EQ(engine_.TimeScale(), 0.0f);
    Tap(engine_, under_->gameObject());
    EXPECT_EQ(underClicks_, 1);
    // This second Show comes while the overlay is up and the advertisement is already spent. The
    // single close below leaves nothing showing, which proves that the call queued no second
    // overlay.
    ad->Show();
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_NE(Overlay()->CloseButton(), nullptr);
    Tap(engine_, Overlay()->CloseButton()->gameObject());
    engine_.Step(1);
    EXPECT_FALSE(network_->IsShowingFullScreen());
    EXPECT_EQ(closed, 1);
    // The pause must end with the overlay, and the button beneath must take presses again.
    EXPECT_EQ(engine_.TimeScale(), 1.0f);
    Tap(engine_, under_->gameObject());
    EXPECT_EQ(underClicks_, 2);
}

TEST_F(LocalAdNetworkTest, RewardedCountdownEarnsTheRewardOnlyWhenItReachesZero) {
    auto ad = Loaded(network_->CreateRewardedAd("unit"));
    std::vector<std::string> events;
    ad->onUserEarnedReward.AddListener([&] { events.push_back("reward"); });
    ad->onClosed.AddListener([&] { events.push_back("closed"); });
    ad->Show();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Caption(), "Reward in 3");
    // After 61 frames 1.98 s are left and the caption reads 2, so the remaining seconds are
    // rounded up.
    engine_.Step(61);
    EXPECT_EQ(Overlay()->Caption(), "Reward in 2");
    engine_.Step(117);  // 2.97 s watched
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Overlay()->RewardEarned());
    // 61 + 117 + 4 = 182 frames, or 3.03 s: just past the end of the countdown.
    engine_.Step(4);
    EXPECT_EQ(events, std::vector<std::string>{"reward"});
    EXPECT_EQ(Overlay()->Caption(), "Reward earned!");
    // The overlay stays open after the reward until it is closed, and the extra two seconds must
    // not pay a second time.
    engine_.Step(120);
    ASSERT_NE(Overlay()->CloseButton(), nullptr);
    Tap(engine_, Overlay()->CloseButton()->gameObject());
    engine_.Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
}

TEST_F(LocalAdNetworkTest, RewardedClosedBeforeTheEndEarnsNothing) {
    auto ad = Loaded(network_->CreateRewardedAd("unit"));
    std::vector<std::string> events;
    ad->onUserEarnedReward.AddListener([&] { events.push_back("reward"); });
    ad->onClosed.AddListener([&] { events.push_back("closed"); });
    ad->Show();
    // Two of the three seconds are watched before the close.
    engine_.Step(120);
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_NE(Overlay()->CloseButton(), nullptr);
    Tap(engine_, Overlay()->CloseButton()->gameObject());
    // Five more seconds run past the moment the reward was due, so a countdown that went on after
    // the close would be noticed.
    engine_.Step(300);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    ad->Show();
    EXPECT_FALSE(network_->IsShowingFullScreen()) << "a shown advertisement is spent";
}

TEST_F(LocalAdNetworkTest, BannerStripAppearsOnceLoadedHidesAndStaysAcrossSceneLoads) {
    // An empty scene is enough as the target of the LoadScene call below.
    engine_.RegisterScene(1, [](engine::Engine&) {});
    ASSERT_NE(network_->BannerStrip(), nullptr);
    game::LocalAdBanner& strip = *network_->BannerStrip();
    auto banner = network_->CreateBannerView("unit", game::AdSize::Banner(), game::AdPosition::Top);
    banner->LoadAd();
    engine_.Step(2);
    EXPECT_FALSE(strip.IsDisplayed());
    // With the two frames above this makes 32, just past the latency.
    engine_.Step(30);
    ASSERT_TRUE(strip.IsDisplayed());
    ASSERT_NE(strip.StripRect(), nullptr);
    const engine::RectTransform& rect = *strip.StripRect();
    EXPECT_EQ(rect.sizeDelta, (engine::Vector2{960.0f, 150.0f}));
    // The anchor is the middle of the top edge, which follows from AdPosition::Top.
    EXPECT_EQ(rect.anchorMin, (engine::Vector2{0.5f, 1.0f}));
    banner->Hide();
    engine_.Step(1);
    EXPECT_FALSE(strip.IsDisplayed());
    // Hiding does not spend a loaded banner: Show brings the strip back without another LoadAd. It
    // has to be visible before the scene change for the check after it to mean anything.
    banner->Show();
    engine_.LoadScene(1);
    engine_.Step(2);
    EXPECT_EQ(engine_.Find("GameCanvas"), nullptr) << "the scene was replaced";
    ASSERT_EQ(network_->BannerStrip(), &strip);
    EXPECT_TRUE(strip.IsDisplayed());
    // Dropping the caller's pointer is enough to clear the strip by the next frame; no Hide is
    // needed.
    banner.reset();
    engine_.Step(1);
    EXPECT_FALSE(strip.IsDisplayed()) << "a released banner leaves the screen";
}

TEST_F(LocalAdNetworkTest, OfflineBannerNeverShows) {
    network_->fillAds = false;
    int failures = 0;
    auto banner = network_->CreateBannerView("unit", game::AdSize::Banner(), game::AdPosition::Top);
    banner->onLoadFailed.AddListener([&](const std::string&) { ++failures; });
    banner->LoadAd();
    // Twice the latency, so the failure has been reported and a second one would have had time to
    // follow.
    engine_.Step(60);
    EXPECT_EQ(failures, 1);
    ASSERT_NE(network_->BannerStrip(), nullptr);
    EXPECT_FALSE(network_->BannerStrip()->IsDisplayed());
}

// ---------------------------------------------------------------- the game's own services

class AdsInGame : public test::GameFixture {
protected:
    static std::string ShotPath(const std::string& file) {
        const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        return (dir / file).string();
    }
    void Shoot(const std::string& file) {
        backends::HeadlessRenderer renderer(engine_.ScreenWidth(), engine_.ScreenHeight());
        ASSERT_TRUE(renderer.Valid());
        engine_.Render(renderer);
        // The renderer is local to this function, so the engine must let go of it before the
        // return. This stands ahead of the next ASSERT because a failed one leaves the function at
        // once.
        engine_.ui().SetMeasureRenderer(nullptr);
        const std::string path = ShotPath(file);
        ASSERT_TRUE(renderer.SavePng(path));
        EXPECT_GT(std::filesystem::file_size(path), 0u);
    }
};

TEST_F(AdsInGame, TheLoadingSceneStartsTheServicesAndTheirOverlaysLookFinished) {
    StartGame();
    ASSERT_TRUE(StepUntilScene(static_cast<int>(game::SceneIdEnum::MENU)));
    // Gives the first banner and the first rewarded advertisement 1.5 s to load.
    engine_.Step(90);
    MyAds* ads = MyAds::Instance.Get();
    auto* network = engine_.FindComponent<game::LocalAdNetwork>();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(network, nullptr);
    ASSERT_NE(network->BannerStrip(), nullptr);
    EXPECT_TRUE(network->BannerStrip()->IsDisplayed());
    ASSERT_TRUE(ads->IsVideoAdsAvailable());

    ads->ShowInterstitialAds();
    ASSERT_TRUE(network->IsShowingFullScreen());
    engine_.Step(30);
    Shoot("ad-interstitial.png");
    ASSERT_NE(network->Overlay(), nullptr);
    ASSERT_NE(network->Overlay()->CloseButton(), nullptr);
    Tap(engine_, network->Overlay()->CloseButton()->gameObject());
    engine_.Step(1);
    EXPECT_FALSE(network->IsShowingFullScreen());

    int rewards = 0;
    ads->ShowVideoAds([&] { ++rewards; }, nullptr);
    ASSERT_TRUE(network->IsShowingFullScreen());
    engine_.Step(100);
    Shoot("ad-rewarded.png");
    // With the 100 frames before the picture this makes 6 s, enough for the countdown to end, so
    // the reward is already earned when the overlay is closed.
    engine_.Step(260);
    ASSERT_NE(network->Overlay(), nullptr);
    ASSERT_NE(network->Overlay()->CloseButton(), nullptr);
    Tap(engine_, network->Overlay()->CloseButton()->gameObject());
    engine_.Step(1);
    EXPECT_EQ(rewards, 1);
    // The test never asks for another load: MyAds starts the next one itself, and 70 frames later
    // it is ready.
    EXPECT_FALSE(ads->IsVideoAdsAvailable()) << "the next one is loading";
    engine_.Step(70);
    EXPECT_TRUE(ads->IsVideoAdsAvailable());
}

TEST_F(AdsInGame, OfflineSwitchLeavesTheGameWithoutAdvertisements) {
    game::GameConfig config;
    config.adsOffline = true;
    StartGame(config);
    ASSERT_TRUE(StepUntilScene(static_cast<int>(game::SceneIdEnum::MENU)));
    // Ten seconds rule out a load that is merely slow.
    engine_.Step(600);
    auto* network = engine_.FindComponent<game::LocalAdNetwork>();
    ASSERT_NE(network, nullptr);
    ASSERT_NE(network->BannerStrip(), nullptr);
    EXPECT_FALSE(network->BannerStrip()->IsDisplayed());
    ASSERT_NE(MyAds::Instance.Get(), nullptr);
    EXPECT_FALSE(MyAds::Instance->IsVideoAdsAvailable());
    // Asking for an interstitial with none loaded must open nothing.
    MyAds::Instance->ShowInterstitialAds();
    EXPECT_FALSE(network->IsShowingFullScreen());
}

}  // namespace
