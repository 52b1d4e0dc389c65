#pragma once
// The flows behind the save-progress buttons: the Facebook logout and the Apple sign-out, each
// after a cloud check (no unlink without the cloud), and the Apple sign-in, with their result
// messages. The game blocker shows while a flow waits.
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"

namespace project::dialog {
class Dialog;
}

namespace project::dialog::settings {

class SaveProgressModel : public abstract::Controller {
public:
    static constexpr const char* FB_DISCONNECT = "disconnect_FB";
    static constexpr const char* APPLE_DISCONNECT = "disconnect_Apple";
    static constexpr const char* NONE = "none";

    static std::shared_ptr<SaveProgressModel> create() {
        return std::make_shared<SaveProgressModel>();
    }

    void facebookLogOut();
    void appleDisconnectHandler();
    void appleLoginHandler();
    // Raised (no argument) after an Apple result, so the block shows its buttons again.
    const std::shared_ptr<orrinFramework::util::EventSender>& refreshButtonsEvent() const {
        return _refreshButtonsEvent;
    }
    const std::string& actionId() const { return _actionId; }
    void destroy() override;

private:
    void checkConnection(const char* action);
    void unlistenCloud();
    void onCloudReached();
    void onCloudFailed();
    void onFacebookLoggedOut();
    void onAppleDisconnected();
    void onAppleLoggedIn();
    void onAppleLoginFailed();
    void unlistenApple();
    static void block();
    static void unblock();
    static void show(const std::shared_ptr<Dialog>& dialog);

    std::string _actionId = NONE;
    std::shared_ptr<orrinFramework::util::EventSender> _refreshButtonsEvent =
        orrinFramework::util::EventSender::create(this);
    bool _listensToCloud = false;
    bool _listensToApple = false;
};

}  // namespace project::dialog::settings
