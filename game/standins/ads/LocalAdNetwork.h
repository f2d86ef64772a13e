#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Random.h"
#include "game/services/ads/IAdClient.h"

namespace game {

class LocalAdBanner;
class LocalAdOverlay;
class LocalBannerView;

/// A stand-in for an ad network that runs entirely on the device: no network calls. Loads
/// finish after a short real-time latency, driven by the frame loop, and either fill or (when
/// told the device is offline) fail. Interstitial and rewarded advertisements are shown as a
/// full-screen overlay of its own; a loaded banner is a strip at the edge of the screen. Both
/// live on canvases that survive scene loads. Every event is delivered from this component's
/// Update, on the main thread.
class LocalAdNetwork final : public engine::Component, public IAdClient {
public:
    bool fillAds = true;                ///< false: every load fails, as on a device without network
    float minLoadSeconds = 0.5f;        ///< shortest load latency, real seconds
    float maxLoadSeconds = 1.0f;        ///< longest load latency, real seconds
    float rewardSeconds = 5.0f;         ///< real seconds a rewarded advertisement must be watched
    bool pauseGameWhileShowing = true;  ///< the game-time scale is 0 while a full-screen ad covers the game

    /// Sorting order of the full-screen overlay: above every game canvas and the scene cover.
    static constexpr int kOverlaySortingOrder = 2000;
    /// Sorting order of the banner strip: over the scene's own canvas, under the HUD and popups,
    /// so it never hides a control the game puts near the top edge.
    static constexpr int kBannerSortingOrder = 5;
    /// Reference pixels per density-independent pixel (the 1080-wide canvas spans 360).
    static constexpr float kReferencePixelsPerDp = 3.0f;
    /// Why a load fails while the network does not fill.
    static constexpr std::string_view kNoFillMessage = "No fill: the device is offline";

    void Initialize(std::function<void()> onInitialized) override;
    [[nodiscard]] std::shared_ptr<IBannerView> CreateBannerView(std::string unitId, AdSize size,
                                                                AdPosition position) override;
    [[nodiscard]] std::shared_ptr<IInterstitialAd> CreateInterstitialAd(std::string unitId) override;
    [[nodiscard]] std::shared_ptr<IRewardedAd> CreateRewardedAd(std::string unitId) override;

    /// Whether an interstitial or rewarded advertisement covers the screen now.
    [[nodiscard]] bool IsShowingFullScreen() const;
    /// The full-screen overlay (null once its canvas is gone).
    [[nodiscard]] LocalAdOverlay* Overlay() const { return overlay_.Get(); }
    /// The banner strip (null once its canvas is gone).
    [[nodiscard]] LocalAdBanner* BannerStrip() const { return banner_.Get(); }

    // --- used by the local advertisements ---
    /// Finishes a load after the latency: `onFinished(filled)` runs from Update.
    void BeginLoad(std::function<void(bool filled)> onFinished);
    /// Covers the screen with an advertisement; false (and nothing happens) while one is shown.
    /// `onRewardEarned` (rewarded only) and `onClosed` are delivered from Update.
    bool ShowFullScreen(bool rewarded, std::function<void()> onRewardEarned, std::function<void()> onClosed);
    /// Takes the full-screen advertisement down as its close button does.
    void CloseFullScreen();
    /// Takes down the full-screen advertisement of the running game's network, if one is shown.
    static void CloseShownFullScreen();
    /// Delivers an event from the next Update.
    void Post(std::function<void()> event);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingLoad {
        float remaining = 0.0f;
        std::function<void(bool)> onFinished;
    };

    void FinishDueLoads(float realDelta);
    void DeliverEvents();
    void RefreshBanner();
    void RestoreTimeScale();

    bool initialized_ = false;
    std::vector<PendingLoad> loads_;
    std::vector<std::function<void(bool)>> dueLoads_;  // scratch, kept to avoid a per-frame allocation
    std::vector<std::function<void()>> events_;
    std::vector<std::function<void()>> delivering_;  // scratch
    std::vector<std::weak_ptr<const LocalBannerView>> banners_;
    engine::Random random_{0xAD5EEDu};  // latencies repeat from run to run
    engine::Ref<LocalAdOverlay> overlay_;
    engine::Ref<LocalAdBanner> banner_;
    bool pausedGame_ = false;
    float savedTimeScale_ = 1.0f;
};

}  // namespace game
