/*
 * Shows the private-level flag and lets the designer flip it. The save store holds the only copy:
 * toggle() writes there, and makeFrame() then reads it back through isPrivate() to choose the
 * picture. Without a store the panel still draws, with the frame off.
 */
#include "project/editor/PrivateLevelPanel.h"

#include "platform/display/TextField.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::editor {

std::shared_ptr<PrivateLevelPanel> PrivateLevelPanel::create(platform::display::Point pos) {
    // build() calls shared_from_this() by way of makeFrame(), which needs an owning shared_ptr, so
    // it can't run in the constructor.
    auto panel = std::make_shared<PrivateLevelPanel>(pos);
    panel->build();
    return panel;
}

void PrivateLevelPanel::build() {
    createContent();
    setPosition(_pos);
    using util::TextUtil;
    int y = 0;
    // The captions stand at y 0 and 62; the frame's 62 * 1.5 = 93 counts on exactly these two
    // lines.
    for (const char* line : {"private", "level"}) {
        if (auto caption = TextUtil::createTxt(0, y, line, TextUtil::ZA_DOD_MAIN, CAPTION_SIZE))
            content->addChild(caption);
        y += static_cast<int>(CAPTION_SIZE);
    }
    makeFrame();
}

bool PrivateLevelPanel::isPrivate() const {
    const auto& data = appData();
    return data && data->isPrivateLevels == 1;
}

void PrivateLevelPanel::makeFrame() {
    if (_frame)
        freeTouchButton(_frame);
    // A strong pointer here would make a cycle, since the panel owns the button that owns this
    // callback.
    const std::weak_ptr<PrivateLevelPanel> weak =
        std::static_pointer_cast<PrivateLevelPanel>(shared_from_this());
    _frame = util::ButtonUtil::createButton(isPrivate() ? FRAME_ON : FRAME_OFF, "",
                                            platform::display::Point{FRAME_X, 0}, [weak] {
                                                if (auto self = weak.lock())
                                                    self->toggle();
                                            });
    // Its centre (the button turns about it) on the middle line of the second caption.
    _frame->setY(adaptSize(CAPTION_SIZE * 1.5));
    content->addChild(_frame);
}

void PrivateLevelPanel::toggle() {
    if (isDisposed)
        return;
    if (const auto& data = appData()) {
        data->isPrivateLevels = data->isPrivateLevels == 0 ? 1 : 0;
        data->write();
    }
    makeFrame();
    // Dispatched last, so listeners find the new flag already stored and drawn.
    changeEvent->dispatch();
}

void PrivateLevelPanel::destroy() {
    if (isDisposed)
        return;
    changeEvent->destroy();
    if (_frame)
        freeTouchButton(_frame);
    _frame.reset();
    View::destroy();
}

}  // namespace project::editor
