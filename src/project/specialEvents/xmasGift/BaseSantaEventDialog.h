#pragma once
// The base of the gift quest's dialogs: a dialog with a static-movie panel that may show the
// player's keys over every dialog. The counter slides down from above the stage when made and
// back up when the dialog starts closing.
#include <cstdint>
#include <memory>

#include "project/dialog/ZentropeDialog.h"

namespace project::specialEvents::xmasGift {

class KeysCounter;

class BaseSantaEventDialog : public dialog::ZentropeDialog {
public:
    static constexpr double COUNTER_SLIDE = 0.3;

    const std::shared_ptr<KeysCounter>& keysCounter() const { return _keysCounter; }
    void destroy() override;

protected:
    // A counter at (posX, posY) design units on the layer above the dialogs, showing fakeKeys
    // instead of the saved count when it is not -1; it slides in from above the stage.
    void createKeysCounter(double posX = 50, double posY = 54, std::int32_t fakeKeys = -1);
    void startDestroy() override;

    std::shared_ptr<KeysCounter> _keysCounter;
};

}  // namespace project::specialEvents::xmasGift
