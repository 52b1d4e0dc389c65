#pragma once
// Where Apple sign-in is offered: the choice between keeping the progress with Facebook or
// with Apple. It shows in place and takes touches at once; its owner reads lastState when it
// raises removeEvent.
#include <memory>
#include <string>

#include "project/dialog/ZentropeDialog.h"

namespace project::dialog::settings {

class SaveProgressDialog : public ZentropeDialog {
public:
    static constexpr const char* CLOSE = "close";
    static constexpr const char* FACEBOOK = "facebook";
    static constexpr const char* APPLE = "Apple";
    static constexpr double WIDTH = 1036;
    static constexpr double HEIGHT = 836;

    SaveProgressDialog();
    const std::string& lastState() const { return _lastState; }
    const std::shared_ptr<buttons::TouchButton>& facebookButton() const { return _fbBtn; }
    const std::shared_ptr<buttons::TouchButton>& appleButton() const { return _appleBtn; }
    void onClose() override;
    void destroy() override;

protected:
    void build() override;

private:
    void leave(const char* state);
    std::string _lastState = CLOSE;
    std::shared_ptr<buttons::TouchButton> _fbBtn;
    std::shared_ptr<buttons::TouchButton> _appleBtn;
};

}  // namespace project::dialog::settings
