#pragma once
// One face of the rate-us row: a static movie of the game library wrapped in a button on the
// dialog's panel. Set the panel, the position and the action, then create(); a button without
// an action runs onButtonTouch.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::buttons::base {
class DisplayContainerButton;
}

namespace project::dialog::rateUs {

class BaseRateButton : public abstract::View {
public:
    void panel(std::shared_ptr<platform::display::DisplayObjectContainer> value) {
        _panel = std::move(value);
    }
    // In screen units of the panel.
    void position(platform::display::Point value) { _position = value; }
    void callBack(std::function<void()> value) { _callBack = std::move(value); }

    // Fails with "set _panel first" when no panel was set.
    void create();
    void destroy() override;

    const std::shared_ptr<buttons::base::DisplayContainerButton>& button() const { return _button; }
    const std::shared_ptr<platform::display::DisplayObject>& movie() const { return _movie; }

protected:
    // The action used when none was set.
    virtual void onButtonTouch() {}
    virtual std::string getIconName() const { return "RateUs_Btn1"; }

private:
    std::shared_ptr<platform::display::DisplayObjectContainer> _panel;
    platform::display::Point _position{0, 0};
    std::function<void()> _callBack;
    std::shared_ptr<platform::display::DisplayObject> _movie;
    std::shared_ptr<buttons::base::DisplayContainerButton> _button;
};

// The sad face.
class LowRateButton : public BaseRateButton {
protected:
    std::string getIconName() const override { return "RateUs_Btn1"; }
};

// The neutral face.
class MiddleRateButton : public BaseRateButton {
protected:
    std::string getIconName() const override { return "RateUs_Btn2"; }
};

// The happy face.
class HighRateButton : public BaseRateButton {
protected:
    std::string getIconName() const override { return "RateUs_Btn3"; }
};

}  // namespace project::dialog::rateUs
