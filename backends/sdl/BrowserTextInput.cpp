/*
 * Keeps an unseen page input in step with the game's focused text field and turns what happens in
 * it into engine events. Show passes the field's text and box to the page script, whose listeners
 * call back into the exported C functions at the bottom. Those only append to one static inbox,
 * which TakeInput empties into the caller's list before running the waiting answers. The script's
 * own state stays on Module between calls and outlives the element, which is made anew after each
 * Hide or fresh Show.
 */
#include "backends/sdl/BrowserTextInput.h"

#include <emscripten.h>

#include <string>

#include "backends/sdl/SdlEventTranslator.h"

// The entry's page side. Every edit is read back as the entry's whole value and compared with the
// value the game was last given: the characters after the common start are taken back (Backspace)
// and the new ones typed. That one rule covers typing, a phone keyboard's word-by-word compositions,
// an IME's finished ones, pastes, autocorrection and a selection typed over. Return, the keyboard's
// Done and the entry losing the focus inside the page end the editing; Escape goes on to the game.
// A value the game changed itself (text cut at its limit) is taken over once the typing rests.
EM_JS(void, UpbounceTextEntryShow,
      (const char* label, const char* text, int limit, int fresh, float left, float top, float width, float height,
       float font),
      {
          let entry = Module.upbounceTextEntry;
          if (!entry) {
              // known is the text the game has been told of, changed the time of the last delivery
              // in milliseconds, and box the last geometry written to the element.
              entry = {el : null, known : "", composing : false, changed : 0, box : []};
              entry.typed = function(value) {
                  if (value.length > 0) ccall("upbounce_text_typed", null, ["string"], [value]);
              };
              entry.key = function(code) {
                  ccall("upbounce_text_key", null, ["number"], [code]);
              };
              entry.deliver = function() {
                  // Array.from splits by code point, so an emoji made of two UTF-16 units costs
                  // one Backspace. With known "helo" and the value now "hello", same ends at 3:
                  // one Backspace takes the "o" back, then "lo" is typed. An edit in the middle
                  // therefore retypes everything after it.
                  const el = entry.el;
                  if (!el) return;
                  const now = Array.from(el.value);
                  const before = Array.from(entry.known);
                  let same = 0;
                  while (same < now.length && same < before.length && now[same] == before[same]) same++;
                  for (let i = same; i < before.length; i++) entry.key(8);
                  entry.typed(now.slice(same).join(""));
                  entry.known = el.value;
                  entry.changed = performance.now();
              };
              entry.remove = function() {
                  const el = entry.el;
                  // Cleared before the blur, since the listeners compare entry.el with their own
                  // element: events of a removed entry, its delayed blur check included, then send
                  // nothing to the game.
                  entry.el = null;
                  entry.composing = false;
                  if (!el) return;
                  el.blur();
                  el.remove();
              };
              entry.create = function(name, value, most) {
                  const el = document.createElement("input");
                  el.type = "text";
                  el.id = "upbounce-text-entry";
                  el.setAttribute("aria-label", name);
                  el.setAttribute("autocapitalize", "off");
                  el.setAttribute("autocomplete", "off");
                  el.setAttribute("autocorrect", "off");
                  el.setAttribute("spellcheck", "false");
                  el.setAttribute("enterkeyhint", "done");
                  // Counts UTF-16 units and restrains the user's edits, not values set by script.
                  if (most > 0) el.maxLength = most;
                  el.value = value;
                  el.style.cssText = "position:fixed;margin:0;padding:0;border:0;outline:0;box-sizing:border-box;" +
                                     "opacity:0;background:transparent;color:transparent;caret-color:transparent;" +
                                     "z-index:5;";
                  el.addEventListener(
                      "input", function() {
                          if (entry.el == el) entry.deliver();
                      });
                  el.addEventListener(
                      "compositionstart", function() { entry.composing = true; });
                  el.addEventListener(
                      "compositionend", function() {
                          entry.composing = false;
                          // If an input event already delivered this value, the comparison finds
                          // nothing to take back or type, so delivering again is harmless.
                          if (entry.el == el) entry.deliver();
                      });
                  el.addEventListener(
                      "beforeinput", function(e) {
                          // Covers keyboards whose Return arrives without a usable keydown. Where
                          // the keydown listener below did handle Enter, its preventDefault keeps
                          // this event from following, so one press gives one Return.
                          if (e.inputType == "insertLineBreak" || e.inputType == "insertParagraph") {
                              e.preventDefault();
                              entry.key(13);
                          }
                      });
                  el.addEventListener(
                      "paste", function(e) {
                          const pasted = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
                          // Only the page's clipboard copy is updated here. The paste itself goes
                          // ahead and reaches the game through the input event.
                          if (pasted) ccall("upbounce_clipboard_pasted", null, ["string"], [pasted]);
                      });
                  const keys = function(e) {
                      if (e.key == "Escape") return;
                      e.stopPropagation();
                      // An Enter pressed during a composition, also reported as key code 229,
                      // confirms the IME's text and must not end the editing.
                      if (e.type == "keydown" && e.key == "Enter" && !e.isComposing && e.keyCode != 229) {
                          e.preventDefault();
                          entry.key(13);
                      }
                  };
                  [ "keydown", "keyup", "keypress" ].forEach(function(type) { el.addEventListener(type, keys); });
                  el.addEventListener(
                      "blur", function() {
                          // The check waits until the focus has settled, because during the blur
                          // event the next element is not active yet. When the whole window lost
                          // the focus, hasFocus is false and the editing stays open.
                          setTimeout(
                              function() {
                                  if (entry.el == el && document.activeElement != el && document.hasFocus())
                                      entry.key(13);
                              },
                              0);
                      });
                  document.body.appendChild(el);
                  entry.el = el;
                  entry.known = value;
                  entry.changed = performance.now();
                  entry.box = [];
                  return el;
              };
              Module.upbounceTextEntry = entry;
          }
          const value = UTF8ToString(text);
          if (fresh) entry.remove();
          let el = entry.el;
          const created = !el;
          if (created) el = entry.create(UTF8ToString(label), value, limit);
          const box = [ left, top, width, height, font ].map(function(v) { return Math.round(v * 100) / 100; });
          if (box.join() != entry.box.join()) {
              // Styles are written only when the rounded box differs. A new element starts with an
              // empty box, so its first comparison always places it.
              entry.box = box;
              el.style.left = box[0] + "px";
              el.style.top = box[1] + "px";
              el.style.width = box[2] + "px";
              el.style.height = box[3] + "px";
              el.style.fontSize = box[4] + "px";
          }
          if (created) {
              el.focus({preventScroll : true});
              try {
                  // With the cursor at the end, the first typing is a plain append and needs no
                  // Backspaces.
                  el.setSelectionRange(el.value.length, el.value.length);
              } catch (e) {
              }
          } else if (!entry.composing && value != entry.known && performance.now() - entry.changed > 400) {
              // The game's text lags behind edits still queued in the inbox, so writing it back
              // sooner would undo fresh typing, and during a composition would disturb the IME.
              // known changes along with it, or the next edit would send the difference to the
              // game as keys.
              el.value = value;
              entry.known = value;
          }
      });

EM_JS(void, UpbounceTextEntryHide, (), {
    if (Module.upbounceTextEntry) Module.upbounceTextEntry.remove();
});

// The box is relative to the viewport, as the entry's fixed position needs. out is a byte address,
// so shifting by two gives the float index: address 1000 is element 250.
EM_JS(void, UpbounceCanvasBox, (float* out), {
    const canvas = Module.canvas;
    const r = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0, width : 0, height : 0};
    HEAPF32[out >> 2] = r.left;
    HEAPF32[(out >> 2) + 1] = r.top;
    HEAPF32[(out >> 2) + 2] = r.width;
    HEAPF32[(out >> 2) + 3] = r.height;
});

namespace backends {

namespace {

// A paste of a whole book must not fill the memory: the game's fields hold a few hundred characters.
constexpr std::size_t kMaxQueuedEvents = 2048;
constexpr std::size_t kMaxTypedBytes = 16 * 1024;

struct Inbox {
    std::vector<engine::InputEvent> events;
    std::vector<std::function<void()>> answers;
};

Inbox& Queued() {
    static Inbox inbox;
    return inbox;
}

}  // namespace

void BrowserTextInput::Show(const Field& field, bool fresh) {
    // A string_view need not end in a zero byte, which the script's UTF8ToString relies on; the
    // script reads these copies before the call returns.
    const std::string text(field.text);
    const std::string label(field.label);
    UpbounceTextEntryShow(label.c_str(), text.c_str(), field.characterLimit, fresh ? 1 : 0, field.box.left,
                          field.box.top, field.box.width, field.box.height, TextEntryLayout::FontSize(field.box));
}

void BrowserTextInput::Hide() {
    UpbounceTextEntryHide();
}

TextEntryLayout::Box BrowserTextInput::CanvasBox() {
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    UpbounceCanvasBox(box);
    return {box[0], box[1], box[2], box[3]};
}

void BrowserTextInput::TakeInput(std::vector<engine::InputEvent>& out) {
    Inbox& inbox = Queued();
    out.insert(out.end(), inbox.events.begin(), inbox.events.end());
    inbox.events.clear();
    // An answer may ask again; what it asks for comes at the next call.
    std::vector<std::function<void()>> answers;
    // Running them from a local list keeps the loop valid when an answer calls RunAtNextInput,
    // which may reallocate the inbox's vector.
    answers.swap(inbox.answers);
    for (const auto& answer : answers) answer();
}

void BrowserTextInput::RunAtNextInput(std::function<void()> answer) {
    Queued().answers.push_back(std::move(answer));
}

}  // namespace backends

extern "C" {

/// Called by the page's entry with text typed into it.
EMSCRIPTEN_KEEPALIVE void upbounce_text_typed(const char* utf8) {
    std::vector<engine::InputEvent>& events = backends::Queued().events;
    // The limit is tested before appending, so a full queue drops the text whole, while one with
    // room left takes all of its events.
    if (utf8 == nullptr || events.size() >= backends::kMaxQueuedEvents) return;
    backends::SdlEventTranslator::AppendText(backends::SdlEventTranslator::CutText(utf8, backends::kMaxTypedBytes),
                                             events);
}

/// Called by the page's entry with a key it stands for: 8 Backspace, 13 Return.
EMSCRIPTEN_KEEPALIVE void upbounce_text_key(int code) {
    std::vector<engine::InputEvent>& events = backends::Queued().events;
    if (events.size() >= backends::kMaxQueuedEvents) return;
    // Codes other than these two queue nothing.
    if (code == 8) backends::SdlEventTranslator::AppendKeyPress(engine::KeyCode::Backspace, events);
    if (code == 13) backends::SdlEventTranslator::AppendKeyPress(engine::KeyCode::Return, events);
}

}  // extern "C"
