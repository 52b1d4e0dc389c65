#pragma once
// The message of a failed Apple sign-in ("appleFailedIcon"): the text wrapped into 912 x 234
// design units; OK closes it.
#include <memory>
#include <string>

#include "project/dialog/InfoWithIconDialog.h"

namespace project::dialog::apple {

class AppleConnectErrorDialog : public InfoWithIconDialog {
public:
    static constexpr int TEXT_WIDTH = 912;
    static constexpr int TEXT_HEIGHT = 234;
    static constexpr double TEXT_SIZE = 68;

    explicit AppleConnectErrorDialog(std::string text) : InfoWithIconDialog(std::move(text)) {}
    void destroy() override;

protected:
    void createText() override;
    void createIcon() override;
    std::shared_ptr<platform::display::DisplayObject> _icon;
};

}  // namespace project::dialog::apple
