#pragma once
// The developer report button: a dark plain rectangle with a white caption; no press feedback
// shows (the rectangle is not registered for the tint).
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class Quad;
class TextField;
}  // namespace platform::display

namespace project::buttons {

class BugButton : public TouchButton {
public:
    static constexpr std::uint32_t BACK_COLOR = 0x333333;
    // Around the caption when no size is given (design units).
    static constexpr int AUTO_MARGIN = 40;

    // Width and height in design units; -1 fits that side to the caption.
    static std::shared_ptr<BugButton> create(Pos pos, const std::string& txt,
                                             Action touchFunction = {}, int width = -1,
                                             int height = -1, double size = 70,
                                             Atlas atlas = nullptr) {
        return make<BugButton>(pos, txt, std::move(touchFunction), width, height, size,
                               std::move(atlas));
    }
    BugButton(Pos pos, std::string txt, Action touchFunction = {}, int width = -1, int height = -1,
              double size = 70, Atlas atlas = nullptr);

    const std::shared_ptr<platform::display::TextField>& textField() const { return _textField; }

protected:
    void createButtonBack() override;
    void createInButtonContent() override {}

    std::string _txt;
    int _width;   // adapted
    int _height;  // adapted
    double _size;
    std::shared_ptr<platform::display::TextField> _textField;
    std::shared_ptr<platform::display::Quad> _back;
};

}  // namespace project::buttons
