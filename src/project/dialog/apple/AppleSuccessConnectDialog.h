#pragma once
// The message after a successful Apple sign-in ("appleSuccessIcon"). OK on the level map
// replaces the map with a new one behind the gate; elsewhere it closes the message.
#include <string>

#include "project/dialog/InfoWithIconDialog.h"

namespace project::dialog::apple {

class AppleSuccessConnectDialog : public InfoWithIconDialog {
public:
    explicit AppleSuccessConnectDialog(std::string text) : InfoWithIconDialog(std::move(text)) {}
    void onClose() override;
    const std::shared_ptr<platform::display::DisplayObject>& icon() const { return _icon; }
    void destroy() override;

protected:
    void createIcon() override;
    virtual const char* iconName() const { return "appleSuccessIcon"; }
    std::shared_ptr<platform::display::DisplayObject> _icon;
};

}  // namespace project::dialog::apple
