/*
 * Puts a tappable plate on screen and answers a tap with a short pop-up whose text depends on
 * whether the event's state is key-lost. The pop-up lives inside the button's own content, so it
 * moves with the button and is destroyed before it.
 */
#include "project/specialEvents/levelUp/LevelUpMapButton.h"

#include "project/buttons/TwoDisplaysButton.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpPopUp.h"
#include "project/util/ButtonUtil.h"
#include "project/util/MovieUtils.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/StaticMovie.h"

namespace project::specialEvents::levelUp {

std::shared_ptr<LevelUpMapButton> LevelUpMapButton::create() {
    auto button = std::make_shared<LevelUpMapButton>();
    button->build();
    return button;
}

// When the library lacks the graphic, the view stays empty and button() returns null.
void LevelUpMapButton::build() {
    const auto library = libraryDefault();
    if (!library || !library->containsStaticMovie(GRAPHIC))
        return;
    auto plate = util::MovieUtils::createStaticMovie(GRAPHIC, library, 0, 0, true);
    plate->alignPivot();
    addForDisposal(plate);
    // The callback is kept by a button this object owns, so a strong pointer here would form a
    // cycle.
    const auto weak = weakSelf<LevelUpMapButton>();
    _button = util::ButtonUtil::createDisplayObjectsButton(plate, nullptr, std::nullopt, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTouched();
    });
    content->addChild(_button);
    addForDisposal(_button);
}

void LevelUpMapButton::onTouched() {
    if (isDisposed)
        return;
    playSound(sound::assets::ClickS);
    // A pop-up ends itself but the pointer stays set, so only isDisposed tells whether one is
    // still showing.
    if (_popUp && !_popUp->isDisposed)
        return;
    _popUp = std::make_shared<LevelUpPopUp>();
    _popUp->setMessage(
        getText(state() == LevelUpData::STATE_KEY_LOST ? KEY_IS_NOT_TEXT : KEY_IS_TEXT));
    _popUp->create();
    content->addChild(_popUp->content);
    _popUp->appearanceStart();
}

void LevelUpMapButton::destroy() {
    if (isDisposed)
        return;
    if (_popUp)
        _popUp->destroy();
    _popUp.reset();
    _button.reset();
    LevelUpAbstractView::destroy();
}

}  // namespace project::specialEvents::levelUp
