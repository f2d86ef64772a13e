#include "backends/sdl/SdlClipboard.h"

#include <SDL.h>

namespace backends {

bool SdlClipboard::SetText(const std::string& utf8) {
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string SdlClipboard::GetText() const {
    char* text = SDL_GetClipboardText();  // an empty string, not null, when there is none
    std::string out = text != nullptr ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace backends
