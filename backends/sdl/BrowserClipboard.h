#pragma once

#include <functional>
#include <string>

#include "engine/input/Clipboard.h"

namespace backends {

/// The system clipboard as a page reaches it (browser build only). A copy goes to the system
/// clipboard (the asynchronous clipboard API, else the older copy command) and is kept in the page
/// too; reading is asynchronous: RequestText asks the browser and answers in a later frame, with
/// the page's own copy when the browser refuses. A paste into the page's text entry updates that copy.
class BrowserClipboard final : public engine::Clipboard {
public:
    BrowserClipboard();
    ~BrowserClipboard() override;
    BrowserClipboard(const BrowserClipboard&) = delete;
    BrowserClipboard& operator=(const BrowserClipboard&) = delete;

    /// Keeps the text and hands it to the system clipboard; true, since the page's copy always takes it.
    bool SetText(const std::string& utf8) override;
    /// The page's copy: the last text copied or pasted here, or read from the system.
    [[nodiscard]] std::string GetText() const override;
    /// Asks the browser for the system clipboard; `onText` runs at a later frame's input.
    void RequestText(std::function<void(const std::string&)> onText) override;
};

}  // namespace backends
