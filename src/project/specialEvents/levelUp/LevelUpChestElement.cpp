/*
 * Shows the event's chest as a looping movie inside a touch button and scales it in or out as the
 * event's state changes. create() builds the button, starts listening and applies the state
 * already reached; later changes come through onEventStateChanged(), which starts the grow or
 * shrink tween. The end of each tween is reported to the controller. A tap makes a pop-up, which
 * moves to the overlay container when both are on the stage.
 */
#include "project/specialEvents/levelUp/LevelUpChestElement.h"

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/Transform.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/Transitions.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpPopUp.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::levelUp {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;
using D = LevelUpData;

LevelUpChestElement::LevelUpChestElement(
    std::shared_ptr<platform::display::DisplayObjectContainer> popupContainer)
    : _popupContainer(std::move(popupContainer)) {}

double LevelUpChestElement::contentScale() const {
    return orrinFramework::device::DeviceInfo::isPhoneLong ? LONG_PHONE_SCALE : 1;
}

void LevelUpChestElement::create() {
    if (_button || isDisposed)
        return;
    const auto library = libraryDefault();
    // Without the animation no button is made, but the state is still followed and the controller
    // still gets its reports.
    if (library && library->containsAnimation(CHEST)) {
        auto chest = util::ImageUtil::createLoopPlayMovie(CHEST, library, std::nullopt, true);
        chest->alignPivot();
        MainJuggler::get().add(chest);
        addForDisposal(chest);
        // The button is owned by this element, so a strong pointer in its callback would form a
        // cycle and keep both alive.
        const auto weak = weakSelf<LevelUpChestElement>();
        _button =
            util::ButtonUtil::createDisplayObjectsButton(chest, nullptr, std::nullopt, [weak] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->onTouched();
            });
        content->addChild(_button);
        addForDisposal(_button);
    }
    content->setScale(contentScale());
    listenToState();
    onEventStateChanged();
}

void LevelUpChestElement::onEventStateChanged() {
    if (isDisposed)
        return;
    const int now = state();
    // A repeated notice of the same state must not replay the sound or restart the tween.
    if (now == _appliedState)
        return;
    _appliedState = now;
    if (now == D::STATE_ACTIVE) {
        playSound(sound::assets::LUAppearS);
        startOpenAnimation();
    } else if (now == D::STATE_CHEST_START_HIDE) {
        startHideAnimation();
    }
}

void LevelUpChestElement::startOpenAnimation() {
    if (isDisposed)
        return;
    // A shrink still running would fight the new tween over the same scale.
    MainJuggler::get().removeTweens(content);
    content->setScale(0);
    MainJuggler::get().tween(
        content, TURN_TIME, {{"scale", contentScale()}},
        {.transition = std::string(Transitions::EASE_OUT_BACK), .onComplete = [] {
             if (const auto c = controller())
                 c->chestOnStage();
         }});
}

void LevelUpChestElement::startHideAnimation() {
    MainJuggler::get().removeTweens(content);
    MainJuggler::get().tween(
        content, TURN_TIME, {{"scale", 0.0}},
        {.transition = std::string(Transitions::EASE_IN_BACK), .onComplete = [] {
             if (const auto c = controller())
                 c->chestHided();
         }});
}

void LevelUpChestElement::onTouched() {
    if (isDisposed)
        return;
    playSound(sound::assets::ClickS);
    // The pointer outlives a finished pop-up, so its disposal is what decides whether a new one
    // may open. While one lives, a tap only clicks.
    if (_popUp && !_popUp->isDisposed)
        return;
    _popUp = std::make_shared<LevelUpPopUp>();
    _popUp->setMessage(getText(POP_UP_TEXT));
    // Near the top of the screen the pop-up opens downwards, so that it stays in sight.
    const bool nearTop =
        content->stage() && content->localToGlobal({0, 0}).y < Main::stageHeight / 5;
    if (nearTop)
        _popUp->switchUpsideDown();
    _popUp->create();
    content->addChild(_popUp->content);
    if (_popupContainer && _popUp->content->stage() && _popupContainer->stage())
        orrinFramework::util::Transform::swapParent(*_popUp->content, *_popupContainer);
    // Shifted after the change of parent, so in the overlay the 180 design units are not
    // multiplied by the content's scale, which is 1.4 on a long phone.
    if (nearTop)
        _popUp->content->setY(_popUp->content->y() + adapt(UPSIDE_DOWN_SHIFT));
    _popUp->appearanceStart();
}

void LevelUpChestElement::destroy() {
    if (isDisposed)
        return;
    // Listening and tweens end first, so that no state change or tween reaches a half-dismantled
    // element.
    stopListeningToState();
    MainJuggler::get().removeTweens(content);
    if (_popUp)
        _popUp->destroy();
    _popUp.reset();
    _button.reset();
    _popupContainer.reset();
    LevelUpAbstractView::destroy();
}

}  // namespace project::specialEvents::levelUp
