#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/tween/Transitions.h"
#include "project/app/AppLayers.h"
#include "project/specialEvents/xmasGift/KeysCounter.h"

namespace project::specialEvents::xmasGift {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

void BaseSantaEventDialog::createKeysCounter(double posX, double posY, std::int32_t fakeKeys) {
    if (_keysCounter)
        return;
    _keysCounter = KeysCounter::create({posX, posY}, fakeKeys);
    const auto layers = appLayers();
    if (layers)
        layers->upPath->addChild(_keysCounter->content);
    auto& counter = *_keysCounter->content;
    counter.setY(-counter.height());
    MainJuggler::get().tween(_keysCounter->content, COUNTER_SLIDE, {{"y", adapt(posY)}},
                             {.transition = std::string(Transitions::EASE_OUT_BACK)});
}

void BaseSantaEventDialog::startDestroy() {
    if (_keysCounter && !_keysCounter->isDisposed) {
        auto& clock = MainJuggler::get();
        clock.removeTweens(_keysCounter->content);
        clock.tween(_keysCounter->content, COUNTER_SLIDE, {{"y", -_keysCounter->content->height()}},
                    {.transition = std::string(Transitions::EASE_IN_BACK)});
    }
    ZentropeDialog::startDestroy();
}

void BaseSantaEventDialog::destroy() {
    if (isDisposed)
        return;
    if (_keysCounter) {
        MainJuggler::get().removeTweens(_keysCounter->content);
        _keysCounter->content->removeFromParent();
        _keysCounter->destroy();
        _keysCounter.reset();
    }
    ZentropeDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
