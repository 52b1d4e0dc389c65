#pragma once
// One of six colour counters (the side panel has a builder for them that nothing calls): the
// colour's tile picture on a minus button above and a plus button below ("editor_btn" backs,
// 80 x 80 design units) and a count from 0. Minus stops at 0, plus has no limit; nothing reads
// the counts.
#include <memory>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class TextField;
}
namespace project::buttons {
class TouchButton;
}

namespace project::editor {

class ColorCountIndicatorPanel : public abstract::View {
public:
    static constexpr double BUTTON_SIZE = 80;
    static std::shared_ptr<ColorCountIndicatorPanel> create(platform::display::Point pos,
                                                            int tileNum);
    ColorCountIndicatorPanel(platform::display::Point pos, int tileNum);

    const int colorNum;
    int colorNumCount() const { return _count; }
    void setColorNumCount(int count);
    // Back to 0.
    void updateCount();
    void minus();
    void plus();

    const std::shared_ptr<buttons::TouchButton>& minusButton() const { return _minus; }
    const std::shared_ptr<buttons::TouchButton>& plusButton() const { return _plus; }
    void destroy() override;

private:
    void build();
    std::shared_ptr<buttons::TouchButton> makeButton(double y, bool plus);

    platform::display::Point _pos;
    int _count = 0;
    std::shared_ptr<buttons::TouchButton> _minus;
    std::shared_ptr<buttons::TouchButton> _plus;
    std::shared_ptr<platform::display::TextField> _text;
};

}  // namespace project::editor
