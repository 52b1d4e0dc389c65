/*
 * Shows alerts in an SDL message box and hands the chosen button's index to the caller's callback
 * through MainThread::post. The two helpers build an AlertRequest and pass it to show(), which
 * records it and then takes the answer from the box or, when headless or when the box fails, from
 * the script. An answer counts the request's buttons in their stored order, so that order decides
 * what an index means. show() blocks its caller for as long as a box is open.
 */
#include "platform/device/SdlAlertService.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"

namespace platform::device {

// ---- AlertService helpers ------------------------------------------------------------------
bool AlertService::showAlert(const std::string& message, const std::string& title,
                             const std::string& closeLabel, const std::string& otherLabel,
                             Answer onClose) {
    // The closing button comes first, so answer 0 means closed and 1 means the other label;
    // closingAnswer() relies on this order for plain alerts.
    AlertRequest r{title, message, {closeLabel.empty() ? std::string("OK") : closeLabel}, false};
    if (!otherLabel.empty())
        r.buttons.push_back(otherLabel);
    return show(r, std::move(onClose));
}

bool AlertService::showActionSheet(const std::string& title, const std::string& message,
                                   const std::vector<std::string>& choices,
                                   const std::string& cancelLabel, Answer onClose) {
    AlertRequest r{title, message, choices, true};
    // Cancel goes last: with three choices, answers 0 to 2 are the choices and 3 is cancel.
    r.buttons.push_back(cancelLabel.empty() ? std::string("Cancel") : cancelLabel);
    return show(r, std::move(onClose));
}

// ---- SdlAlertService -------------------------------------------------------------------------
namespace {
// Needs at least one button, since an empty sheet would give -1; show() adds an "OK" before it
// gets here.
int closingAnswer(const AlertRequest& r) {
    return r.actionSheet ? static_cast<int>(r.buttons.size()) - 1 : 0;
}
}  // namespace

int SdlAlertService::scriptedAnswer(const AlertRequest& request) {
    int answer = _defaultAnswer;
    // A queued answer is used up even when it fits no button: with two buttons, a queued 5 turns
    // into 0 for a plain alert and 1 for a sheet.
    if (!_script.empty()) {
        answer = _script.front();
        _script.pop_front();
    }
    const int count = static_cast<int>(request.buttons.size());
    if (answer < 0 || answer >= count) {
        core::Log::warning("device", "scripted alert answer " + std::to_string(answer) +
                                         " has no button; closing instead");
        answer = closingAnswer(request);
    }
    return answer;
}

bool SdlAlertService::show(const AlertRequest& original, Answer onClose) {
    AlertRequest request = original;
    if (request.buttons.empty())
        request.buttons.push_back("OK");
    _history.push_back(request);
    core::Log::info("device", "alert \"" + request.title + "\": " + request.message);

    // -1 means "not answered yet"; it stays so when headless or when SDL fails, and the script is
    // asked below.
    int answer = -1;
    if (!_headless) {
        std::vector<SDL_MessageBoxButtonData> buttons;
        const int closing = closingAnswer(request);
        for (std::size_t i = 0; i < request.buttons.size(); ++i) {
            Uint32 flags = 0;
            if (static_cast<int>(i) == closing)
                flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            if (i == 0)
                flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            // c_str() only borrows the label, so request.buttons must not change until the box has
            // closed.
            buttons.push_back({flags, static_cast<int>(i), request.buttons[i].c_str()});
        }
        // SDL lays buttons out right to left on some systems; ids keep the answer right.
        const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,
                                      _window,
                                      request.title.c_str(),
                                      request.message.c_str(),
                                      static_cast<int>(buttons.size()),
                                      buttons.data(),
                                      nullptr};
        int chosen = -1;
        if (SDL_ShowMessageBox(&data, &chosen) == 0) {
            // SDL gives -1 when the box is closed without a button; left as it is, that would
            // wrongly use up a script answer.
            answer = chosen < 0 ? closing : chosen;
        } else {
            core::Log::warning("device", std::string("no message box (") + SDL_GetError() +
                                             "); answering from the alert script");
        }
    }
    if (answer < 0)
        answer = scriptedAnswer(request);
    if (onClose) {
        core::MainThread::post([onClose = std::move(onClose), answer] { onClose(answer); });
    }
    return true;
}

namespace {
struct SharedAlerts {
    std::shared_ptr<SdlAlertService> service = std::make_shared<SdlAlertService>();
};
}  // namespace

SdlAlertService& SdlAlertService::shared() {
    return *core::ServiceContext::current().get<SharedAlerts>().service;
}

std::shared_ptr<SdlAlertService> SdlAlertService::sharedPointer() {
    return core::ServiceContext::current().get<SharedAlerts>().service;
}

}  // namespace platform::device
