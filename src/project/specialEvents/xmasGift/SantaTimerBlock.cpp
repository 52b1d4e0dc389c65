/*
 * Puts a SantaEventTimer on a plate and passes its expiry on, so an owner can listen to the block
 * instead of the inner timer. Blocks are made with create(), since the constructor leaves plate
 * and timer unmade until build() runs. The backState given at creation picks both the plate and
 * the timer's state and does not change later.
 */
#include "project/specialEvents/xmasGift/SantaTimerBlock.h"

#include "orrinFramework/display/Free.h"
#include "project/specialEvents/xmasGift/SantaEventTimer.h"
#include "project/util/ImageUtil.h"

namespace project::specialEvents::xmasGift {

std::shared_ptr<SantaTimerBlock> SantaTimerBlock::create(bool backState) {
    auto block = std::make_shared<SantaTimerBlock>(backState);
    block->build();
    return block;
}

SantaTimerBlock::SantaTimerBlock(bool backState) : _backState(backState) {
    createContent(nullptr);
}

void SantaTimerBlock::build() {
    _plate = util::ImageUtil::createGraphics(_backState ? PLATE : BLUE_PLATE);
    // The plate is optional: if no graphic comes back, the countdown is still built and runs
    // without it.
    if (_plate) {
        _plate->setName(_backState ? PLATE : BLUE_PLATE);
        content->addChild(_plate);
    }
    _timer = SantaEventTimer::create(TIMER_MAX_WIDTH, TIMER_FONT_SIZE, 0xFFFFFF);
    _timer->updateEventState(_backState);
    _timer->content->setPosition(adaptSize(TIMER_X), adaptSize(TIMER_Y));
    content->addChild(_timer->content);
    _timer->TimerExpired->addListener(this, &SantaTimerBlock::onTimerExpired);
}

void SantaTimerBlock::StartTimer(double timeForTimer) {
    if (_timer && !_timer->isDisposed)
        _timer->StartTimer(timeForTimer);
}

void SantaTimerBlock::onTimerExpired() {
    // The owner may destroy the block from its listener.
    auto keep = shared_from_this();
    if (TimerExpired)
        TimerExpired->dispatch();
}

void SantaTimerBlock::destroy() {
    if (isDisposed)
        return;
    if (TimerExpired)
        TimerExpired->removeAllListeners();
    TimerExpired = freeEventSender(TimerExpired);
    if (_timer) {
        // The listener comes off before the timer is destroyed, so the timer's teardown cannot
        // call back into this block.
        if (_timer->TimerExpired)
            _timer->TimerExpired->removeListener(this, &SantaTimerBlock::onTimerExpired);
        _timer->destroy();
        _timer.reset();
    }
    _plate = orrinFramework::display::free(_plate);
    View::destroy();
}

}  // namespace project::specialEvents::xmasGift
