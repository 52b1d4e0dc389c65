/*
 * Shows and animates a bubble for the time between the Facebook manager's sync start and sync end
 * events. create builds the content before it subscribes, so a start event finds a content to put
 * the bubble in. The end event does not take the view down itself: it raises removeEvent, and
 * whoever holds the view has to call destroy, which stops the endless tweens and unsubscribes.
 */
#include "project/screen/levelPack/SyncView.h"

#include <numbers>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/facebook/FbManager.h"

namespace project::screen::levelPack {

using orrinFramework::motion::MainJuggler;

std::shared_ptr<SyncView> SyncView::create(std::shared_ptr<platform::display::TextureAtlas> atlas) {
    auto view = std::make_shared<SyncView>(std::move(atlas));
    view->createContent();
    view->listen();
    return view;
}

void SyncView::listen() {
    const auto& fb = app().fbManager;
    if (!fb)
        return;
    // Stays false when there is no manager, so that destroy does not try to unsubscribe what was
    // not added.
    _listening = true;
    fb->startSyncEvent->addListener(this, &SyncView::onStartSync);
    fb->endSyncEvent->addListener(this, &SyncView::onEndSync);
}

void SyncView::onStartSync() {
    // A second start while the bubble is up does nothing: a further bubble would double the tweens
    // and shift the content again.
    if (isDisposed || _bubble || !_atlas)
        return;
    auto texture = _atlas->getTexture("fbBubble");
    if (!texture)
        return;
    _bubble = platform::display::Image::create(std::move(texture));
    _bubble->setTouchable(false);
    _bubble->alignPivot();
    _bubble->setPosition(adaptSize(BUBBLE_X), adaptSize(BUBBLE_Y));
    content->addChild(_bubble);
    // One full turn a second, again from 0, without end.
    MainJuggler::get().tween(_bubble, TURN_TIME, {{"rotation", 2 * std::numbers::pi}},
                             {.repeatCount = 0});
    // The content squashes about its centre, so the bubble stays in place.
    const auto bounds = content->getBounds(content.get());
    content->setPivotX(bounds.x + bounds.width / 2);
    content->setPivotY(bounds.y + bounds.height / 2);
    content->setX(content->x() + bounds.width / 2);
    content->setY(content->y() + bounds.height / 2);
    // Starts at 0.92 wide and 1.08 high; the tween goes to 1.08 and 0.92 and back, half a second
    // each way.
    content->setScaleX(1 - SCALE_POWER);
    content->setScaleY(1 + SCALE_POWER);
    MainJuggler::get().tween(content, SQUASH_TIME,
                             {{"scaleX", 1 + SCALE_POWER}, {"scaleY", 1 - SCALE_POWER}},
                             {.repeatCount = 0, .reverse = true});
}

void SyncView::onEndSync() {
    if (isDisposed)
        return;
    removeEvent->dispatch();
}

void SyncView::destroy() {
    if (isDisposed)
        return;
    // Both tweens repeat without end, so they have to be removed by hand.
    if (content)
        MainJuggler::get().removeTweens(content);
    if (_bubble) {
        MainJuggler::get().removeTweens(_bubble);
        _bubble.reset();
    }
    if (_listening)
        if (const auto& fb = app().fbManager) {
            fb->startSyncEvent->removeListener(this, &SyncView::onStartSync);
            fb->endSyncEvent->removeListener(this, &SyncView::onEndSync);
        }
    _listening = false;
    removeEvent->removeAllListeners();
    View::destroy();
}

}  // namespace project::screen::levelPack
