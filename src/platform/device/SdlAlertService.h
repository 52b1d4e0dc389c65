#pragma once
// Native alerts on the desktop: an SDL message box over the game's window. In headless runs
// (tests, --headless) nothing is shown and the answers come from a script: the queued answers
// in order, then the default answer (0, the first button, unless set). When the message box
// cannot be shown either, the script answers too, so a run never waits on an alert.
#include <deque>
#include <memory>
#include <vector>

#include "platform/device/AlertService.h"

struct SDL_Window;

namespace platform::device {

class SdlAlertService final : public AlertService {
public:
    explicit SdlAlertService(bool headless = false) : _headless(headless) {}

    void setWindow(SDL_Window* window) { _window = window; }
    void setHeadless(bool headless) { _headless = headless; }
    bool isHeadless() const { return _headless; }

    // The script.
    void queueAnswer(int index) { _script.push_back(index); }
    void setDefaultAnswer(int index) { _defaultAnswer = index; }
    std::size_t queuedAnswers() const { return _script.size(); }

    // Every alert shown, oldest first.
    const std::vector<AlertRequest>& history() const { return _history; }

    bool isSupported() const override { return true; }
    bool show(const AlertRequest& request, Answer onClose) override;

    // The process's service, kept in the service context. Whoever keeps it (a notification
    // centre, a sign-in card) holds the pointer, so a reset never leaves it dangling.
    static SdlAlertService& shared();
    static std::shared_ptr<SdlAlertService> sharedPointer();

private:
    int scriptedAnswer(const AlertRequest& request);

    bool _headless;
    SDL_Window* _window = nullptr;
    std::deque<int> _script;
    int _defaultAnswer = 0;
    std::vector<AlertRequest> _history;
};

}  // namespace platform::device
