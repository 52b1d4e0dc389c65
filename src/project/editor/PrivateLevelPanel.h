#pragma once
// Whether the designer works on private levels: the captions "private" and "level" on two lines,
// a check frame right of "level" ("checkFrame2" while the save store's isPrivateLevels is 1, else
// "checkFrame1"). A tap on the frame turns the flag over, flushes the store, draws the frame anew
// and raises changeEvent (no argument). The flag goes with every save and page request to the
// development level server and picks the developer screens' background when they next open.
#include <memory>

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

class PrivateLevelPanel : public abstract::View {
public:
    static constexpr const char* FRAME_OFF = "checkFrame1";
    static constexpr const char* FRAME_ON = "checkFrame2";
    static constexpr double CAPTION_SIZE = 62;
    // Design units: the frame stands right of the shorter second caption, so that the panel
    // fits the editor's right strip (274 wide) as well as the browser's top row.
    static constexpr double FRAME_X = 200;

    // `pos` in design units of the parent.
    static std::shared_ptr<PrivateLevelPanel> create(platform::display::Point pos);
    explicit PrivateLevelPanel(platform::display::Point pos) : _pos(pos) {}

    const std::shared_ptr<orrinFramework::util::EventSender> changeEvent =
        orrinFramework::util::EventSender::create(this);

    // What a tap on the frame does.
    void toggle();
    bool isPrivate() const;
    const std::shared_ptr<buttons::TouchButton>& frame() const { return _frame; }

    void destroy() override;

private:
    void build();
    void makeFrame();

    platform::display::Point _pos;
    std::shared_ptr<buttons::TouchButton> _frame;
};

}  // namespace project::editor
