/*
 * Keeps the service in the current service context and creates the SDL one when device() finds
 * none, so setDevice() with an empty pointer takes effect at the next device() call.
 */
#include "platform/app/TextInputService.h"

#include "platform/app/SdlTextInputService.h"
#include "platform/core/ServiceContext.h"

namespace platform::app {

namespace {
struct Slot {
    std::shared_ptr<TextInputService> service;
};
}  // namespace

TextInputService& TextInputService::device() {
    auto& s = core::ServiceContext::current().get<Slot>().service;
    if (!s)
        s = std::make_shared<SdlTextInputService>();
    return *s;
}

void TextInputService::setDevice(std::shared_ptr<TextInputService> service) {
    core::ServiceContext::current().get<Slot>().service = std::move(service);
}

}  // namespace platform::app
