#pragma once
// The Apple-style sign-in button: dark slices around the Apple logo and a caption in the system
// font "SF Pro Display". It shows no press feedback at all.
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class TextField;
}

namespace project::buttons {

class AppleTextButton : public TouchButton {
public:
    static constexpr const char* FONT = "SF Pro Display";

    static std::shared_ptr<AppleTextButton> create(Pos pos, const std::string& txt,
                                                   Action touchFunction = {}) {
        return make<AppleTextButton>(pos, txt, std::move(touchFunction));
    }
    AppleTextButton(Pos pos, std::string txt, Action touchFunction = {});

    void destroy() override;
    const std::shared_ptr<platform::display::TextField>& caption() const { return _text; }

protected:
    void createButtonBack() override;
    void createInButtonContent() override;
    void onButtonTouch() override {}
    void onButtonUnTouch() override {}

    std::string _txt;
    std::shared_ptr<platform::display::TextField> _text;
    std::shared_ptr<platform::display::Sprite> _contentContainer;
    std::shared_ptr<platform::display::DisplayObject> _icon, _centerImage, _leftImage, _rightImage;
};

}  // namespace project::buttons
