/*
 * Passes clipboard text between std::string and SDL; a failed write is logged, not reported to the
 * caller.
 */
#include "engine/platform/sdl_clipboard.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace engine {

std::string SdlClipboard::get_text() const {
    char* text = SDL_GetClipboardText();  // never null: "" on failure
    std::string out = text ? text : "";
    // SDL allocated this buffer, so SDL_free releases it after the copy.
    SDL_free(text);
    return out;
}

void SdlClipboard::set_text(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        log_warning(std::string("Could not write the clipboard: ") + SDL_GetError());
}

bool SdlClipboard::has_text() const { return SDL_HasClipboardText() == SDL_TRUE; }

} // namespace engine
