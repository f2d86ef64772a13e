#pragma once

#include <string>

#include "engine/ui/UiEvent.h"

namespace game {

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

/// A banner's size in density-independent pixels (a phone screen is about 360 across).
struct AdSize {
    int width = 320;
    int height = 50;

    /// The standard banner size, 320 x 50.
    [[nodiscard]] static constexpr AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

/// A banner view made by an advertising client. A loaded banner is displayed without a further
/// Show() and stays on screen until it is hidden or destroyed. Events arrive on the main thread.
class IBannerView {
public:
    virtual ~IBannerView() = default;

    /// Starts loading an advertisement (a plain request: no keywords, targeting or extras).
    virtual void LoadAd() = 0;
    /// Puts the banner back on screen (it appears once loaded).
    virtual void Show() = 0;
    /// Takes the banner off the screen; it stays loaded.
    virtual void Hide() = 0;
    /// Removes the banner for good; later calls do nothing.
    virtual void Destroy() = 0;

    engine::UiEvent<std::string> onLoadFailed;  ///< a load failed; the argument says why
};

}  // namespace game
