/*
 * Passes each call straight to SDL, whose own text input state is the only one there is.
 */
#include "platform/app/SdlTextInputService.h"

#include <SDL.h>

namespace platform::app {

void SdlTextInputService::start() {
    SDL_StartTextInput();
}

void SdlTextInputService::stop() {
    SDL_StopTextInput();
}

bool SdlTextInputService::isActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

}  // namespace platform::app
