/*
 * Opens one window with its canvas renderer, turns SDL events into the game's input events and
 * steers text entry and web links. Open acquires the video subsystem, the window and the renderer
 * in that order, and gives back what it holds when a step fails. PollEvents passes what SDL
 * reports through the translator, whose mapping rests on the sizes UpdateSizes last gave it. Text
 * entry runs from StartTextInput through a PlaceTextInput each frame to StopTextInput, and browser
 * builds route it to the page instead of SDL.
 */
#include "backends/sdl/SdlWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "backends/sdl/TextEntryLayout.h"
#ifdef __EMSCRIPTEN__
#include "backends/sdl/BrowserTextInput.h"
#endif

namespace backends {
namespace {

constexpr int kMaxSide = 16384;
constexpr std::size_t kMaxUrlLength = 4096;

// Only text is lowered, so prefix must be given in lower case. The cast matters because tolower is
// undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// SDL falls back to its invisible offscreen driver when there is no display; that only counts
// as a display when someone asked for it by name (SDL_VIDEODRIVER).
bool OnRealDisplay() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr || SDL_GetNumVideoDisplays() < 1) return false;
    const std::string_view name(current);
    if (name != "offscreen" && name != "dummy") return true;
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint may list several drivers, so "wayland,offscreen" also counts as asking for
    // offscreen.
    return requested != nullptr && std::string_view(requested).find(name) != std::string_view::npos;
}

}  // namespace

bool SdlWindow::IsWebUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    if (schemeLength == 0 || url.size() == schemeLength || url[schemeLength] == '/') return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Unsigned bytes let UTF-8 text from 0x80 up pass; as signed chars these would be negative
        // and fall under 0x20.
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(std::string& error, int width, int height) {
    // A width of 0 becomes 540 and one of 20000 becomes 16384.
    width = width > 0 ? std::min(width, kMaxSide) : kDefaultWidth;
    height = height > 0 ? std::min(height, kMaxSide) : kDefaultHeight;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display could be opened: ") + SDL_GetError();
        return nullptr;
    }
    if (!OnRealDisplay()) {
        error =
            "no display could be opened (set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to run unseen)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("Upbounce", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = std::string("the window could not be created: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool software = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        software = true;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Game controllers are a welcome extra: without the subsystem the game plays on with keys and touch.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, software));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool software)
    : window_(window),
      renderer_(renderer),
      software_(software),
      canvas_(std::make_unique<SdlCanvasRenderer>(renderer, SdlCanvasRenderer::Output::Window)) {
    // Desktop SDL starts with text input on; the game asks for it only while a text field is focused.
    SDL_StopTextInput();
    // Needs canvas_ already built, and gives the translator its sizes before the first event
    // arrives.
    UpdateSizes();
}

SdlWindow::~SdlWindow() {
    canvas_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    // Open ignores whether this subsystem started, so it is only shut down when it runs.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::UpdateSizes() {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // Refreshed before its size is read. On a high-DPI display the two sizes differ: a 540x960
    // window may have 1080x1920 renderer pixels.
    canvas_->RefreshSize();
    translator_.SetSizes(windowWidth, windowHeight, canvas_->Width(), canvas_->Height());
}

bool SdlWindow::PollEvents(std::vector<engine::InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Done before Translate, so positions in this and later events are mapped with the new
        // size.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
        if (event.type == SDL_RENDER_DEVICE_RESET) canvas_->ReleaseTextures();
        // A controller plugged in (or there at start) is opened so that its events come; SDL closes it
        // when it is removed.
        if (event.type == SDL_CONTROLLERDEVICEADDED) SDL_GameControllerOpen(event.cdevice.which);
        translator_.Translate(event, out);
        // The loop still drains the queue after a close, and since open_ is never set back, later
        // calls return false too.
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open_ = false;
        }
    }
#ifdef __EMSCRIPTEN__
    BrowserTextInput::TakeInput(out);
#endif
    return open_;
}

// In the browser SDL's text input stays off: the page's text entry delivers the typing, and keys
// that reach SDL then never become text a second time.
void SdlWindow::StartTextInput() {
    textInput_ = true;
    // Set even when text input already runs, so focus moving to another field counts as fresh.
    textFieldFresh_ = true;
#ifndef __EMSCRIPTEN__
    SDL_StartTextInput();
#endif
}

void SdlWindow::StopTextInput() {
    textInput_ = false;
#ifdef __EMSCRIPTEN__
    BrowserTextInput::Hide();
#else
    SDL_StopTextInput();
#endif
}

void SdlWindow::PlaceTextInput(const TextField& field) {
    if (!textInput_) return;
    const bool fresh = textFieldFresh_;
    textFieldFresh_ = false;
#ifdef __EMSCRIPTEN__
    const TextEntryLayout::Box box = TextEntryLayout::Place(field.screen, Size(), BrowserTextInput::CanvasBox());
    BrowserTextInput::Show({box, field.text, field.label, field.characterLimit}, fresh);
#else
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // With a 540x960 window over 1080x1920 pixels, a field at x 100, y 200, sized 400x100, lands
    // at left 50, top (1920 - 300) * 0.5 = 810, sized 200x50.
    const TextEntryLayout::Box box = TextEntryLayout::Place(
        field.screen, Size(), {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    const SDL_Rect rect{static_cast<int>(std::lround(box.left)), static_cast<int>(std::lround(box.top)),
                        static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
    // Called each frame, so SDL hears only of changes; a fresh field is sent even when its
    // rectangle equals the last one.
    if (fresh || rect.x != imeRect_.x || rect.y != imeRect_.y || rect.w != imeRect_.w || rect.h != imeRect_.h) {
        imeRect_ = rect;
        SDL_SetTextInputRect(&imeRect_);
    }
#endif
}

bool SdlWindow::OpenUrl(const std::string& url) {
    // The check also rejects NUL bytes, so c_str() hands over the whole URL.
    return IsWebUrl(url) && SDL_OpenURL(url.c_str()) == 0;
}

engine::Vector2 SdlWindow::Size() const {
    return {static_cast<float>(canvas_->Width()), static_cast<float>(canvas_->Height())};
}

}  // namespace backends
