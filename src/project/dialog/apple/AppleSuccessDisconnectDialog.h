#pragma once
// The message after an Apple sign-out ("appleFailedIcon"); OK as after a sign-in.
#include "project/dialog/apple/AppleSuccessConnectDialog.h"

namespace project::dialog::apple {

class AppleSuccessDisconnectDialog : public AppleSuccessConnectDialog {
public:
    explicit AppleSuccessDisconnectDialog(std::string text)
        : AppleSuccessConnectDialog(std::move(text)) {}

protected:
    const char* iconName() const override { return "appleFailedIcon"; }
};

}  // namespace project::dialog::apple
