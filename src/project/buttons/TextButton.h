#pragma once
// The small developer caption button: the bright large-button slices at 0.8 and a black caption;
// the slices take the press tint.
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class TextField;
}

namespace project::buttons {

class TextButton : public TouchButton {
public:
    static std::shared_ptr<TextButton> create(int bWidth, Pos pos, const std::string& txt,
                                              Action touchFunction = {}) {
        return make<TextButton>(bWidth, pos, txt, std::move(touchFunction));
    }
    TextButton(int bWidth, Pos pos, std::string txt, Action touchFunction = {});

    // The caption.
    std::shared_ptr<platform::display::TextField> txt;

protected:
    void build() override;
    void createButtonBack() override;
    void createInButtonContent() override;

    std::string _text;
    int _width;
};

}  // namespace project::buttons
