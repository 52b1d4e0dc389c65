/*
 * Makes an untouchable field that grows with its text and measures it afterwards, since the width
 * is not known before the text is laid out.
 */
#include "project/editor/DeveloperText.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/TextField.h"

namespace project::editor {

std::shared_ptr<platform::display::TextField> DeveloperText::create(const std::string& text,
                                                                    double size,
                                                                    std::uint32_t color,
                                                                    int maxWidth) {
    using platform::display::TextField;
    platform::display::TextFormat format(
        std::string(TextField::DEVICE_FONT), orrinFramework::util::DeviceAdapt::adaptSize(size * 2),
        color, platform::display::HAlign::Left, platform::display::VAlign::Top);
    platform::display::TextOptions options;
    options.wordWrap = false;
    options.autoSize = platform::display::TextFieldAutoSize::BothDirections;
    auto field = TextField::create(0, 0, text, format, options);
    field->setTouchable(false);
    if (maxWidth > 0) {
        const double limit = orrinFramework::util::DeviceAdapt::adaptSize(maxWidth);
        // Only x is scaled, so the height stays: a box 300 wide with a limit of 240 gets 0.8. A
        // narrower box keeps its scale, and so does one made with a maxWidth of 0 or less.
        if (field->width() > limit)
            field->setScaleX(limit / field->width());
    }
    return field;
}

}  // namespace project::editor
