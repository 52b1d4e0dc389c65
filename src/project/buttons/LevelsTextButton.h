#pragma once
// A page button of the level browser: a square "editor_btn" framed by "tileBack" strips, with a
// yellow caption; the square takes the press tint. The browser places it itself.
#include <cstdint>
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class TextField;
}

namespace project::buttons {

class LevelsTextButton : public TouchButton {
public:
    static constexpr int SIZE = 100;
    static constexpr int FRAME = 6;

    // x and y are not used.
    static std::shared_ptr<LevelsTextButton> create(int x, int y, const std::string& txt,
                                                    Action touchFunction = {},
                                                    Atlas atlas = nullptr) {
        return make<LevelsTextButton>(x, y, txt, std::move(touchFunction), std::move(atlas));
    }
    LevelsTextButton(int x, int y, std::string txt, Action touchFunction = {},
                     Atlas atlas = nullptr);

    // The caption read as a whole number; 0 when it is not one.
    std::int32_t pagNum = 0;

protected:
    void createButtonBack() override;
    void createInButtonContent() override;

    std::string _txt;
};

}  // namespace project::buttons
