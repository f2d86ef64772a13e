#pragma once

#include <functional>
#include <string>

namespace engine {

/// The platform's clipboard of text, for copying and pasting.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// Puts text on the clipboard; false when the platform refused it.
    virtual bool SetText(const std::string& utf8) = 0;
    /// The text on the clipboard; empty when it holds none.
    [[nodiscard]] virtual std::string GetText() const = 0;
    /// Asks for the clipboard's text, which may come later (a browser asks the system and waits for
    /// its answer): `onText` runs once, with the text or, when the platform refuses, the last text
    /// known. This one hands over GetText() at once.
    virtual void RequestText(std::function<void(const std::string&)> onText) { onText(GetText()); }
};

/// A clipboard kept in memory: the engine's own until a platform's is attached (headless runs, tests).
class MemoryClipboard final : public Clipboard {
public:
    /// Keeps the text; always succeeds.
    bool SetText(const std::string& utf8) override {
        text_ = utf8;
        return true;
    }
    /// The text kept last.
    [[nodiscard]] std::string GetText() const override { return text_; }

private:
    std::string text_;
};

}  // namespace engine
