#include "project/location/tips/Tip3.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/tween/Juggler.h"
#include "project/data/AppData.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip3::Tip3() : Tip(std::string(TipManager::TIP_TEXT3)) {}

void Tip3::showTip() {
    Tip::showTip();
    createBoardRect(0, 0, 10, 1);
    createBoardRect(0, 1, 3, 3);
    createBoardRect(0, 4, 10, 1);
    createBoardRect(7, 1, 3, 1);
    createBoardRect(6, 2, 4, 1);
    createBoardRect(4, 3, 6, 1);
    // Over the window: seen, not touched.
    createBoardRect(3, 1, 4, 3, false);
    createOkButton();
    if (const auto& data = appData())
        setFlag(data->wasTip1);
    // Tip 2's slide-out ends just after this tip is made and would let the countdown run again
    // under it: stop it once more, on the main clock.
    const std::weak_ptr<Tip3> weak = std::static_pointer_cast<Tip3>(shared_from_this());
    orrinFramework::motion::MainJuggler::get().delayCall(
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed && !self->isClosing())
                self->setCountdownActive(false);
        },
        RESTOP_DELAY);
}

void Tip3::onOkTap() {
    setCountdownActive(true);
}

}  // namespace project::location::tips
