#pragma once
// The level browser's question before a level is removed from the development level server:
// "Remove the level?" with yes and no. Yes raises yesSelectedEvent, then removeEvent; no only
// removeEvent. The panel stays in place (no slide in or out).
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::editor {

class RemoveLevelDialog : public dialog::Dialog {
public:
    static constexpr const char* TEXT = "Remove the level?";
    static constexpr int PANEL_WIDTH = 596;
    static constexpr int PANEL_HEIGHT = 300;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFF99;

    // Raised without argument when the designer confirms.
    const std::shared_ptr<orrinFramework::util::EventSender> yesSelectedEvent =
        orrinFramework::util::EventSender::create(this);

    const std::shared_ptr<buttons::TouchButton>& yesButton() const { return _yes; }
    const std::shared_ptr<buttons::TouchButton>& noButton() const { return _no; }
    void onYes();
    void onNo();
    void destroy() override;

protected:
    void build() override;

private:
    std::shared_ptr<buttons::TouchButton> _yes;
    std::shared_ptr<buttons::TouchButton> _no;
};

}  // namespace project::editor
