#pragma once
// Text entry through SDL's text input (SDL_StartTextInput / SDL_StopTextInput); the SDL event
// translator turns its SDL_TEXTINPUT events into text actions.
#include "platform/app/TextInputService.h"

namespace platform::app {

class SdlTextInputService : public TextInputService {
public:
    void start() override;
    void stop() override;
    bool isActive() const override;
};

}  // namespace platform::app
