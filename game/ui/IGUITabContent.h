#pragma once

namespace game {

/// The content of one tab of a tab bar: told when its tab is selected and when another one replaces it.
class IGUITabContent {
public:
    virtual ~IGUITabContent() = default;
    /// The tab was selected and its content is shown.
    virtual void OnShow() = 0;
    /// Another tab was selected; the content is about to be hidden.
    virtual void OnHide() = 0;
};

}  // namespace game
