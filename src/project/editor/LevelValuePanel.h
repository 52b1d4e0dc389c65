#pragma once
// The common part of the editor's number panels on the right strip: a caption, a minus and a
// plus button ("editor_btn" with "editor_minus_sign" / "editor_plus_sign") and the value between
// them. The panel is stepped by the editor's engine and steps its buttons, so a held button
// repeats.
//
// Two-phase construction: create<T>(...) constructs, then build() makes the content.
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class TextField;
}
namespace project::buttons {
class TouchButton;
}

namespace project::editor {

class LevelValuePanel : public abstract::View {
public:
    static constexpr double WIDTH = 274;
    static constexpr double BUTTON_SIZE = 64;
    static constexpr double BUTTON_Y = 110;

    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto panel = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<LevelValuePanel&>(*panel).build();
        return panel;
    }
    LevelValuePanel(platform::display::Point pos, std::string caption);

    void step() override;
    void destroy() override;

    const std::shared_ptr<buttons::TouchButton>& minusButton() const { return _minus; }
    const std::shared_ptr<buttons::TouchButton>& plusButton() const { return _plus; }
    const std::shared_ptr<platform::display::TextField>& valueField() const { return _valueText; }
    // The value as shown (the text between the buttons).
    virtual std::string shownText() const;

protected:
    virtual void build();
    // The caption; a panel may make it a button of its own.
    virtual void makeCaption();
    // The value between the buttons.
    virtual void makeValue();
    virtual void onMinus() = 0;
    virtual void onPlus() = 0;
    virtual std::string valueText() const = 0;
    // Shows the value again.
    void redraw();

    std::string _caption;
    std::shared_ptr<platform::display::TextField> _valueText;

private:
    std::shared_ptr<buttons::TouchButton> makeButton(const char* sign, double x, bool plus);

    platform::display::Point _pos;
    std::shared_ptr<buttons::TouchButton> _minus;
    std::shared_ptr<buttons::TouchButton> _plus;
};

}  // namespace project::editor
