/*
 * Stands in for an ad service by working off queues once per frame. A load waits in a list until
 * its latency has run out, then reports filled or not. Events are queued and handed out by a later
 * step of Update, so a caller's callback does not run inside the call that caused it. Banners
 * share one strip and full-screen advertisements share one overlay, both built in Awake on
 * persistent canvases that OnDestroy must take down. While an advertisement covers the game, the
 * engine's time scale may be held at 0, and the saved scale is put back on closing or destruction.
 */
#include "game/standins/ads/LocalAdNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "game/look/UiKit.h"
#include "game/standins/ads/LocalAdBanner.h"
#include "game/standins/ads/LocalAdOverlay.h"
#include "game/standins/ads/LocalBannerView.h"
#include "game/standins/ads/LocalInterstitialAd.h"
#include "game/standins/ads/LocalRewardedAd.h"

namespace game {

namespace {

/// The network made last on this thread: the bot asks for it every frame, so it is kept rather
/// than searched for in the scene.
engine::Ref<LocalAdNetwork>& LatestNetwork() {
    thread_local engine::Ref<LocalAdNetwork> latest;
    return latest;
}

}  // namespace

void LocalAdNetwork::Initialize(std::function<void()> onInitialized) {
    initialized_ = true;
    if (onInitialized) Post(std::move(onInitialized));
}

std::shared_ptr<IBannerView> LocalAdNetwork::CreateBannerView(std::string unitId, AdSize size, AdPosition position) {
    auto banner =
        std::make_shared<LocalBannerView>(engine::Ref<LocalAdNetwork>(this), std::move(unitId), size, position);
    // The list keeps only a weak reference: the caller owns the banner, and once it lets go
    // RefreshBanner drops the entry.
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<IInterstitialAd> LocalAdNetwork::CreateInterstitialAd(std::string unitId) {
    return std::make_shared<LocalInterstitialAd>(engine::Ref<LocalAdNetwork>(this), std::move(unitId));
}

std::shared_ptr<IRewardedAd> LocalAdNetwork::CreateRewardedAd(std::string unitId) {
    return std::make_shared<LocalRewardedAd>(engine::Ref<LocalAdNetwork>(this), std::move(unitId));
}

bool LocalAdNetwork::IsShowingFullScreen() const {
    const LocalAdOverlay* overlay = overlay_.Get();
    return overlay != nullptr && overlay->IsOpen();
}

void LocalAdNetwork::BeginLoad(std::function<void(bool filled)> onFinished) {
    // Keeps the range valid whatever the two public fields hold: 0.5 and 1.0 give 0.5 to 1.0, 2.0
    // and 1.0 give exactly 1.0, and negative values give 0.
    const float low = std::max(0.0f, std::min(minLoadSeconds, maxLoadSeconds));
    const float high = std::max(low, maxLoadSeconds);
    loads_.push_back({random_.Range(low, high), std::move(onFinished)});
}

bool LocalAdNetwork::ShowFullScreen(bool rewarded, std::function<void()> onRewardEarned,
                                    std::function<void()> onClosed) {
    LocalAdOverlay* overlay = overlay_.Get();
    if (overlay == nullptr || overlay->IsOpen()) return false;
    const engine::Ref<LocalAdNetwork> self(this);
    auto earned = [self, event = std::move(onRewardEarned)]() mutable {
        if (self && event) self->Post(std::move(event));
    };
    // The time scale comes back at once, while the caller's event waits in the queue for
    // DeliverEvents.
    auto closed = [self, event = std::move(onClosed)]() mutable {
        if (!self) return;
        self->RestoreTimeScale();
        if (event) self->Post(std::move(event));
    };
    // Opening comes before the pause, so a refused opening leaves the time scale untouched.
    if (!overlay->Open(rewarded, rewardSeconds, std::move(earned), std::move(closed))) return false;
    // A phone pauses the game while an advertisement covers it; so does this stand-in.
    if (pauseGameWhileShowing && !pausedGame_) {
        savedTimeScale_ = engine().TimeScale();
        engine().SetTimeScale(0.0f);
        pausedGame_ = true;
    }
    return true;
}

void LocalAdNetwork::CloseFullScreen() {
    if (LocalAdOverlay* overlay = overlay_.Get()) overlay->Close();
}

void LocalAdNetwork::CloseShownFullScreen() {
    LocalAdNetwork* network = LatestNetwork().Get();
    // The latest network on this thread may belong to an engine other than the current one, so the
    // engines are compared before anything is closed.
    if (network && &network->engine() == engine::Engine::Current() && network->IsShowingFullScreen())
        network->CloseFullScreen();
}

void LocalAdNetwork::Post(std::function<void()> event) {
    events_.push_back(std::move(event));
}

void LocalAdNetwork::Awake() {
    LatestNetwork() = this;
    engine::Engine& eng = engine();
    engine::GameObject& overlayCanvas = kit::MakeCanvas(eng, "LocalAdOverlayCanvas", kOverlaySortingOrder);
    eng.MarkPersistent(overlayCanvas);
    overlay_ = &overlayCanvas.AddComponent<LocalAdOverlay>();
    engine::GameObject& bannerCanvas = kit::MakeCanvas(eng, "LocalAdBannerCanvas", kBannerSortingOrder);
    eng.MarkPersistent(bannerCanvas);
    banner_ = &bannerCanvas.AddComponent<LocalAdBanner>();
}

void LocalAdNetwork::Update() {
    // Loads count unscaled time, so they go on while the scale is 0. They run first, so an event
    // posted by a finishing load goes out in this same Update, and the strip then reflects what
    // the events changed.
    FinishDueLoads(engine().UnscaledDeltaTime());
    DeliverEvents();
    RefreshBanner();
}

void LocalAdNetwork::OnDestroy() {
    // Without this, destroying the network during an advertisement would leave the game at scale
    // 0.
    RestoreTimeScale();
    engine::Engine& eng = engine();
    for (engine::Component* ui :
         {static_cast<engine::Component*>(overlay_.Get()), static_cast<engine::Component*>(banner_.Get())}) {
        if (ui != nullptr) eng.Destroy(ui->gameObject());
    }
}

void LocalAdNetwork::FinishDueLoads(float realDelta) {
    if (loads_.empty()) return;  // most frames: nothing is loading
    dueLoads_.clear();
    for (PendingLoad& load : loads_) {
        load.remaining -= realDelta;
        if (load.remaining <= 0.0f) dueLoads_.push_back(std::move(load.onFinished));
    }
    // Removes exactly the entries whose callbacks were moved out above, before any callback runs,
    // since a callback may append to this list.
    std::erase_if(loads_, [](const PendingLoad& load) { return load.remaining <= 0.0f; });
    // Finishing one load may start another (a retry), which then waits its own latency.
    for (auto& finish : dueLoads_) {
        if (finish) finish(fillAds);
    }
    dueLoads_.clear();
}

void LocalAdNetwork::DeliverEvents() {
    if (events_.empty()) return;  // most frames: nothing to deliver
    // Events posted while delivering wait for the next frame.
    delivering_.clear();
    // The swap empties the queue before the loop, so Post can append to it without disturbing the
    // iteration.
    delivering_.swap(events_);
    for (auto& event : delivering_) {
        if (event) event();
    }
    delivering_.clear();
}

void LocalAdNetwork::RefreshBanner() {
    LocalAdBanner* strip = banner_.Get();
    std::erase_if(banners_, [](const std::weak_ptr<const LocalBannerView>& b) { return b.expired(); });
    if (strip == nullptr) return;
    for (const auto& weak : banners_) {
        // With several banners displayed, the one created first gets the strip.
        if (const auto banner = weak.lock(); banner && banner->IsDisplayed()) {
            strip->Display(banner->Size(), banner->Position());
            return;
        }
    }
    strip->Conceal();
}

void LocalAdNetwork::RestoreTimeScale() {
    if (!pausedGame_) return;
    pausedGame_ = false;
    // Only our own pause is undone; a scale someone set meanwhile is theirs.
    if (engine::Engine* eng = engine::Engine::Current(); eng != nullptr && eng->TimeScale() == 0.0f) {
        // For example, a game running at 0.5 returns to 0.5, but if the scale was set to 1 during
        // the advertisement it stays 1.
        eng->SetTimeScale(savedTimeScale_);
    }
}

}  // namespace game
