#pragma once
// One choice of the person dialog: a check frame ("checkFrame2" when selected, "checkFrame1" when
// not, made anew at each change) with the person id beside it; a tap on the frame raises
// touchEvent with the check box as sender. Selection is the owner's business.
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class TextField;
}
namespace project::buttons {
class TouchButton;
}

namespace project::editor {

class CheckBox : public abstract::View {
public:
    static constexpr const char* FRAME_OFF = "checkFrame1";
    static constexpr const char* FRAME_ON = "checkFrame2";
    static constexpr double LABEL_X = 100;  // design units, beside the frame
    static constexpr double LABEL_SIZE = 20;

    // `position` in design units of the parent.
    static std::shared_ptr<CheckBox> create(platform::display::Point position, std::string id);
    CheckBox(platform::display::Point position, std::string id);

    // The person id it stands for.
    const std::string name;
    const std::shared_ptr<orrinFramework::util::EventSender> touchEvent =
        orrinFramework::util::EventSender::create(this);

    bool isSelected() const { return _selected; }
    void select();
    void unSelect();
    const std::shared_ptr<buttons::TouchButton>& frame() const { return _frame; }
    const std::shared_ptr<platform::display::TextField>& label() const { return _label; }

    void destroy() override;

private:
    void build(platform::display::Point position);
    void makeFrame();

    bool _selected = false;
    std::shared_ptr<buttons::TouchButton> _frame;
    std::shared_ptr<platform::display::TextField> _label;
};

}  // namespace project::editor
