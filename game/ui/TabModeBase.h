#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/IGUITabContent.h"

namespace engine {
class Text;
}

namespace game {

/// The base of the mode tabs: a tab whose content stays behind a lock panel until the player
/// has earned enough stars in normal mode. Each showing checks the lock anew.
class TabModeBase : public engine::Component, public IGUITabContent {
public:
    int starsToUnlock = 0;                       ///< normal-mode stars needed before the content is usable
    engine::Ref<engine::GameObject> objLock;     ///< the lock panel
    engine::Ref<engine::GameObject> objContent;  ///< the tab's real content
    engine::Ref<engine::Text> txtUnlockHint;     ///< the hint on the lock panel

    /// Shows the lock panel or the content by the player's star total; an unlocked tab fills its content.
    void OnShow() override;
    /// Nothing in the base.
    void OnHide() override {}

    /// The hint shown on the lock panel of a tab needing `stars` stars.
    [[nodiscard]] static std::string UnlockHint(int stars);
    /// The store's normal-mode star total (0 without a store).
    [[nodiscard]] static int TotalNormalStars();
    /// Replaces every "{0}" in a label pattern by a value.
    [[nodiscard]] static std::string FormatLabel(std::string pattern, const std::string& value);

protected:
    /// Fills the tab's content; run on every showing of the unlocked tab. Empty here.
    virtual void InitContent() {}
};

}  // namespace game
