#pragma once
// The gift quest's welcome: the event's name, what it is about, and a play button that opens the
// gift quest's main dialog. Once made it is never offered again (the flag is saved before
// anything is drawn, so closing it by its cross counts too).
#include <memory>

#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::specialEvents::xmasGift {

class SantaQuestWelcomeDialog : public BaseSantaEventDialog {
public:
    static constexpr int WIDTH = 942;
    static constexpr int HEIGHT = 1090;

    void onPlayTouched();
    const std::shared_ptr<buttons::LargeButton>& playButton() const { return _playBtn; }
    const std::shared_ptr<buttons::TouchButton>& closeButton() const { return _closeBtn; }
    void destroy() override;

protected:
    void build() override;

private:
    std::shared_ptr<buttons::LargeButton> _playBtn;
    bool _played = false;
};

}  // namespace project::specialEvents::xmasGift
