#include "backends/sdl/BrowserClipboard.h"

#include <emscripten.h>

#include <map>

#include "backends/sdl/BrowserTextInput.h"
#include "backends/sdl/SdlEventTranslator.h"

// The system clipboard first; the copy command on a selected, unseen text area where the page may
// not use the clipboard API (an older browser, a page not served over https).
EM_JS(void, UpbounceClipboardWrite, (const char* text), {
    const value = UTF8ToString(text);
    const byCommand = function() {
        const area = document.createElement("textarea");
        area.value = value;
        area.setAttribute("readonly", "");
        area.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;";
        const had = document.activeElement;
        document.body.appendChild(area);
        area.select();
        try {
            if (!document.execCommand("copy")) console.warn("upbounce: the browser refused to copy");
        } catch (e) {
            console.warn("upbounce: the browser refused to copy (" + e + ")");
        }
        area.remove();
        if (had && had.focus) had.focus({preventScroll : true});
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(value).catch(byCommand);
    } else {
        byCommand();
    }
});

// Answers through upbounce_clipboard_read, never before this returns.
EM_JS(void, UpbounceClipboardRead, (int ask), {
    const answer = function(text, ok) {
        ccall("upbounce_clipboard_read", null, [ "number", "string", "number" ], [ ask, text, ok ]);
    };
    if (!navigator.clipboard || !navigator.clipboard.readText) {
        setTimeout(
            function() { answer("", 0); }, 0);
        return;
    }
    navigator.clipboard.readText().then(
        function(text) { answer(text, 1); },
        function(e) {
            console.warn("upbounce: the clipboard could not be read (" + e + "); pasting the page's own copy");
            answer("", 0);
        });
});

namespace backends {

namespace {

// A browser may never answer (its paste prompt dismissed): only the latest few asks are kept.
constexpr std::size_t kMaxOpenAsks = 8;
// A clipboard holding a whole book brings its start: the game's fields hold a few hundred characters.
constexpr std::size_t kMaxTextBytes = 64 * 1024;

std::string Kept(const char* utf8) {
    return utf8 != nullptr ? std::string(SdlEventTranslator::CutText(utf8, kMaxTextBytes)) : std::string();
}

struct PageClipboard {
    BrowserClipboard* current = nullptr;
    std::string text;  // the page's copy
    int lastAsk = 0;
    std::map<int, std::function<void(const std::string&)>> asks;
};

PageClipboard& Page() {
    static PageClipboard page;
    return page;
}

void Answer(int ask, const std::string& text, bool ok) {
    PageClipboard& page = Page();
    const auto found = page.asks.find(ask);
    if (found == page.asks.end() || page.current == nullptr) return;
    std::function<void(const std::string&)> onText = std::move(found->second);
    page.asks.erase(found);
    if (ok) page.text = text;
    onText(page.text);
}

}  // namespace

BrowserClipboard::BrowserClipboard() {
    Page().current = this;
}

BrowserClipboard::~BrowserClipboard() {
    PageClipboard& page = Page();
    if (page.current == this) page.current = nullptr;
    page.asks.clear();
}

bool BrowserClipboard::SetText(const std::string& utf8) {
    Page().text = utf8;
    UpbounceClipboardWrite(utf8.c_str());
    return true;
}

std::string BrowserClipboard::GetText() const {
    return Page().text;
}

void BrowserClipboard::RequestText(std::function<void(const std::string&)> onText) {
    PageClipboard& page = Page();
    const int ask = ++page.lastAsk;
    page.asks.emplace(ask, std::move(onText));
    while (page.asks.size() > kMaxOpenAsks) page.asks.erase(page.asks.begin());
    UpbounceClipboardRead(ask);
}

}  // namespace backends

extern "C" {

/// Called by the page with the system clipboard's text (ok 1), or on a refusal (ok 0).
EMSCRIPTEN_KEEPALIVE void upbounce_clipboard_read(int ask, const char* utf8, int ok) {
    std::string text = backends::Kept(utf8);
    backends::BrowserTextInput::RunAtNextInput(
        [ask, text = std::move(text), ok] { backends::Answer(ask, text, ok != 0); });
}

/// Called by the page's text entry with what a paste into it brought.
EMSCRIPTEN_KEEPALIVE void upbounce_clipboard_pasted(const char* utf8) {
    if (utf8 != nullptr) backends::Page().text = backends::Kept(utf8);
}

}  // extern "C"
