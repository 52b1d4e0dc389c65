#pragma once
// The banner over a gift quest level that tells which try it is: a second after the level
// starts it slides down from above the stage, stays four seconds, slides back up and destroys
// itself. Only one lives at a time (a later show() replaces it).
#include <memory>
#include <string>

#include "project/location/QuickView.h"

namespace project::specialEvents::xmasGift {

class XmasGiftVaseTipDialog : public location::QuickView {
public:
    static constexpr double SHOW_DELAY = 1;
    static constexpr double ANIMATE_TIME = 0.5;
    static constexpr double WAIT_TIME = 4;
    static constexpr double HIDDEN_Y = -200;
    static constexpr double SHOWN_Y = 150;
    static constexpr int TEXT_WIDTH = 664;

    // Makes the banner when the saved record says a quest level is launched; else nothing.
    static void show();
    // The banner of the last show() while it lives.
    static std::shared_ptr<XmasGiftVaseTipDialog> current();
    // The text id the banner shows for the last played slot.
    static std::string textIdForLastSlot();

    const std::string& textId() const { return _textId; }
    void destroy() override;

private:
    void build(const std::shared_ptr<platform::display::DisplayObjectContainer>& layer);
    void slideIn();
    void slideOut();

    std::string _textId;
    std::shared_ptr<platform::display::DisplayObject> _back;
};

}  // namespace project::specialEvents::xmasGift
