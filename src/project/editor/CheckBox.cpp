/*
 * Shows a selectable frame with a label and reports taps without changing its own state. A tap
 * only dispatches touchEvent; the owner answers with select() or unSelect(), which store the flag
 * and then rebuild the frame from it.
 */
#include "project/editor/CheckBox.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/TouchButton.h"
#include "project/editor/DeveloperText.h"
#include "project/util/ButtonUtil.h"

namespace project::editor {

std::shared_ptr<CheckBox> CheckBox::create(platform::display::Point position, std::string id) {
    auto box = std::make_shared<CheckBox>(position, std::move(id));
    box->build(position);
    return box;
}

CheckBox::CheckBox(platform::display::Point, std::string id) : name(std::move(id)) {}

void CheckBox::build(platform::display::Point position) {
    createContent();
    setPosition(position);
    // Within its column (the columns are 400 apart).
    _label =
        DeveloperText::create(name, LABEL_SIZE, 0xFFFFFF, 400 - static_cast<int>(LABEL_X) - 20);
    // Starting at 100 with a width limit of 280, the label stops 20 short of the next column.
    _label->setX(adaptSize(LABEL_X));
    // Beside the frame, on its middle line.
    makeFrame();
    // Needs the frame's height, so the frame is made first: a frame 60 high and a label 24 high
    // give y 18.
    _label->setY((_frame ? _frame->height() - _label->height() : 0) / 2);
    content->addChild(_label);
}

void CheckBox::makeFrame() {
    if (_frame)
        freeTouchButton(_frame);
    const std::weak_ptr<CheckBox> weak = std::static_pointer_cast<CheckBox>(shared_from_this());
    _frame = util::ButtonUtil::createButton(
        _selected ? FRAME_ON : FRAME_OFF, "", platform::display::Point{0, 0}, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->touchEvent->dispatch();
        });
    // Put at the bottom, so a rebuilt frame stays under the label.
    content->addChildAt(_frame, 0);
}

void CheckBox::select() {
    if (isDisposed)
        return;
    // Set before makeFrame(), which picks the picture from it.
    _selected = true;
    makeFrame();
}

void CheckBox::unSelect() {
    if (isDisposed)
        return;
    _selected = false;
    makeFrame();
}

void CheckBox::destroy() {
    if (isDisposed)
        return;
    // The event goes before the frame whose taps raise it.
    touchEvent->destroy();
    if (_frame)
        freeTouchButton(_frame);
    _frame.reset();
    _label.reset();
    View::destroy();
}

}  // namespace project::editor
