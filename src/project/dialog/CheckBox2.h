#pragma once
// A round check box: "defeatCircle" with the tick "defeatPlus" shown while selected. A tap flips
// it and raises onValueChanged; setting it from code raises nothing.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::buttons {
class TouchButton;
}

namespace project::dialog {

class CheckBox2 : public abstract::View {
public:
    // At pos (design units); made unticked.
    static std::shared_ptr<CheckBox2> create(platform::display::Point pos);
    explicit CheckBox2(platform::display::Point pos) : _pos(pos) {}

    bool isSelected() const { return _selected; }
    void setSelected(bool value);
    const std::shared_ptr<orrinFramework::util::EventSender> onValueChanged =
        orrinFramework::util::EventSender::create();

    const std::shared_ptr<buttons::TouchButton>& button() const { return _button; }
    bool isTickShown() const;
    void onTouched();
    void destroy() override;

private:
    void build();

    platform::display::Point _pos;
    bool _selected = false;
    std::shared_ptr<buttons::TouchButton> _button;
    std::shared_ptr<platform::display::DisplayObject> _tick;
};

}  // namespace project::dialog
