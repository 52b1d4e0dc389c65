#pragma once
// The standard caption button of the dialogs: three slices (left end, stretched middle, right
// end) and a caption. Bright, grey or green; the slices take no press tint.
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class TextField;
}

namespace project::buttons {

class LargeButton : public TouchButton {
public:
    // `bWidth` in design units; `posAdapted` in stage units (or none).
    static std::shared_ptr<LargeButton> create(bool isBright, int bWidth, Pos posAdapted,
                                               const std::string& txt, Action touchFunction = {},
                                               bool isGreen = false) {
        return make<LargeButton>(isBright, bWidth, posAdapted, txt, std::move(touchFunction),
                                 isGreen);
    }
    LargeButton(bool isBright, int bWidth, Pos posAdapted, std::string txt,
                Action touchFunction = {}, bool isGreen = false);

    void destroy() override;
    const std::shared_ptr<platform::display::TextField>& caption() const { return _caption; }
    const std::string& text() const { return _txt; }

protected:
    void createButtonBack() override;
    void createInButtonContent() override;
    // The caption as every large button places it (the time buttons place their own).
    void addCaption(double size, std::uint32_t color, int maxWidth, double centreX);

    std::string _txt;
    bool _isBright;
    int _width;
    bool _isGreen;
    std::shared_ptr<platform::display::DisplayObject> _graphics1, _graphics2, _graphics3;
    std::shared_ptr<platform::display::TextField> _caption;
};

}  // namespace project::buttons
