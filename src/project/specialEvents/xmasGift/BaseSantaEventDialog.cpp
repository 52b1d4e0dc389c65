/*
 * Handles the keys counter that a gift quest dialog can show, and builds wrapped texts on the
 * dialog's panel. The counter sits on a layer of its own rather than inside the dialog, so it has
 * to be moved and removed separately: startDestroy slides it out as the closing begins, and
 * destroy takes it off its layer before the base is torn down.
 */
#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Transitions.h"
#include "project/app/AppLayers.h"
#include "project/specialEvents/xmasGift/KeysCounter.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::xmasGift {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

void BaseSantaEventDialog::createKeysCounter(double posX, double posY, std::int32_t fakeKeys) {
    // One counter per dialog: a further call changes nothing, whatever its arguments.
    if (_keysCounter)
        return;
    _keysCounter = KeysCounter::create({posX, posY}, fakeKeys);
    const auto layers = appLayers();
    if (layers)
        layers->upPath->addChild(_keysCounter->content);
    auto& counter = *_keysCounter->content;
    // Minus its own height hides it just above the top edge: a counter 120 high starts at y -120.
    counter.setY(-counter.height());
    MainJuggler::get().tween(_keysCounter->content, COUNTER_SLIDE, {{"y", adapt(posY)}},
                             {.transition = std::string(Transitions::EASE_OUT_BACK)});
}

std::shared_ptr<orrinFramework::display::SmartTextField> BaseSantaEventDialog::addWrappedText(
    const std::string& textId, int y, int width, int height) {
    using util::TextUtil;
    auto text = TextUtil::newTextWithWordWrap(getText(textId), TEXT_SIZE, width, height,
                                              TextUtil::WHITE, "center");
    // Without a panel the text is still returned, but neither placed nor added.
    if (!text || !_panel)
        return text;
    text->setTouchable(false);
    // Centres the box, not the words: with a panel 1000 wide and an adapted box width of 600, x is
    // 200.
    text->setPosition((_dWidth - adapt(width)) / 2, adapt(y));
    _panel->addChild(text);
    return text;
}

void BaseSantaEventDialog::startDestroy() {
    if (_keysCounter && !_keysCounter->isDisposed) {
        auto& clock = MainJuggler::get();
        // The dialog may close while the counter is still sliding in; two tweens must not drive
        // its y at once.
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
        // The slide out may still be running, so its tween goes before the content it moves.
        MainJuggler::get().removeTweens(_keysCounter->content);
        _keysCounter->content->removeFromParent();
        _keysCounter->destroy();
        _keysCounter.reset();
    }
    ZentropeDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
