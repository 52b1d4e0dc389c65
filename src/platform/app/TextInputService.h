#pragma once
// The device's text entry: while started, typed text arrives as "textInput" events broadcast on
// the stage (TextInputEvent), composed by the system's keyboard or input method. On a phone
// starting it shows the on-screen keyboard. One process-wide service; tests put their own.
#include <memory>

namespace platform::app {

class TextInputService {
public:
    virtual ~TextInputService() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // The service in use: the SDL one unless a test set another.
    static TextInputService& device();
    // An empty pointer restores the SDL one.
    static void setDevice(std::shared_ptr<TextInputService> service);
};

}  // namespace platform::app
