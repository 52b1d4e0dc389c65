#pragma once
// The base of the gift quest's dialogs: a dialog with a static-movie panel that may show the
// player's keys over every dialog. The counter slides down from above the stage when made and
// back up when the dialog starts closing.
#include <cstdint>
#include <memory>
#include <string>

#include "project/dialog/ZentropeDialog.h"

namespace orrinFramework::display {
class SmartTextField;
}

namespace project::specialEvents::xmasGift {

class KeysCounter;

class BaseSantaEventDialog : public dialog::ZentropeDialog {
public:
    static constexpr double COUNTER_SLIDE = 0.3;
    // The font size of the small dialogs' texts.
    static constexpr double TEXT_SIZE = 52;

    const std::shared_ptr<KeysCounter>& keysCounter() const { return _keysCounter; }
    void destroy() override;

protected:
    // A counter at (posX, posY) design units on the layer above the dialogs, showing fakeKeys
    // instead of the saved count when it is not -1; it slides in from above the stage.
    void createKeysCounter(double posX = 50, double posY = 54, std::int32_t fakeKeys = -1);
    void startDestroy() override;
    // The text of that id on the panel: white, size 52, centred, word-wrapped in a box of
    // width × height design units whose top is at y, the box centred on the panel. Null when
    // the text cannot be made.
    std::shared_ptr<orrinFramework::display::SmartTextField> addWrappedText(
        const std::string& textId, int y, int width, int height);

    std::shared_ptr<KeysCounter> _keysCounter;
};

}  // namespace project::specialEvents::xmasGift
