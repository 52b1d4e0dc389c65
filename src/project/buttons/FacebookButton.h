#pragma once
// The Facebook connect, share and logout button: three ends from the common atlas (the right one
// with the logo, or a mirrored left end without it) and a white caption.
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class TextField;
}

namespace project::buttons {

class FacebookButton : public TouchButton {
public:
    static constexpr int INNER_WIDTH_WITH_LOGO = 320;
    static constexpr int INNER_WIDTH_WITHOUT_LOGO = 414;

    static std::shared_ptr<FacebookButton> create(Pos pos, const std::string& txt,
                                                  Action touchFunction = {},
                                                  bool fbLogoInButton = true) {
        return make<FacebookButton>(pos, txt, std::move(touchFunction), fbLogoInButton);
    }
    FacebookButton(Pos pos, std::string txt, Action touchFunction = {}, bool fbLogoInButton = true);

    const std::shared_ptr<platform::display::TextField>& caption() const { return _caption; }

protected:
    void createButtonBack() override;
    void createInButtonContent() override;

    std::string _txt;
    bool _fbLogoInButton;
    std::shared_ptr<platform::display::TextField> _caption;
    double _leftWidth = 0;
};

}  // namespace project::buttons
