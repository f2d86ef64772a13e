#pragma once

#include <string>

#include "engine/ui/UiEvent.h"

namespace game {

/// A full-screen advertisement the player chooses to watch for a reward, made by an advertising
/// client. One loaded advertisement can be shown once. Events arrive on the main thread.
class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;

    /// Starts loading an advertisement (a plain request: no keywords, targeting or extras).
    virtual void LoadAd() = 0;
    /// Whether an advertisement has loaded and has not been shown yet.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    /// Shows the loaded advertisement over the game; does nothing when none is loaded.
    virtual void Show() = 0;

    engine::UiEvent<> onUserEarnedReward;       ///< the player watched long enough to earn the reward
    engine::UiEvent<> onClosed;                 ///< the player closed the shown advertisement
    engine::UiEvent<std::string> onLoadFailed;  ///< a load failed; the argument says why
};

}  // namespace game
