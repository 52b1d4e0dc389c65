/*
 * Shows the current language's flag on a round back and swaps it on release. A release raises the
 * language number, notifies listeners, writes the data and redraws the flag, in that order, before
 * the base handling runs. drawFlag() serves both the first build and each later swap.
 */
#include "project/buttons/LanguageButton.h"

#include "platform/display/Image.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/ImageUtil.h"

namespace project::buttons {

LanguageButton::LanguageButton(Pos pos, double scale)
    : TouchButton("circleBtn", "", pos, nullptr), _scale(scale) {}

const char* LanguageButton::flagName(int n) {
    // A number outside 0 to 7, such as -1 or 8, gives the first flag and never reads past the
    // array.
    return (n >= 0 && n < static_cast<int>(FLAGS.size())) ? FLAGS[n] : FLAGS[0];
}

void LanguageButton::build() {
    TouchButton::build();
    // The whole button takes the given scale; the back alone keeps the round backs' 1.15.
    setScale(_scale);
}

void LanguageButton::createButtonBack() {
    TouchButton::createButtonBack();
    if (_backImage)
        _backImage->setScale(ROUND_BACK_SCALE);
}

void LanguageButton::drawFlag() {
    // The old flag goes first, so that repeated swaps do not pile up pictures.
    if (_flagImage) {
        freeImgOC(_flagImage);
        _flagImage.reset();
    }
    const auto& data = app().data;
    _flagImage = util::ImageUtil::createImage(_atlas, flagName(data ? data->currLangNum() : 0));
    if (_backImage) {
        _flagImage->setX(_backImage->x() + (_backImage->width() - _flagImage->width()) / 2);
        _flagImage->setY(_backImage->y() + (_backImage->height() - _flagImage->height()) / 2);
    }
    // The index is capped by the child count, so a button without children gets 0 even when a back
    // exists.
    addChildAt(_flagImage, std::min(numChildren(), _backImage ? 1 : 0));
}

void LanguageButton::onButtonUnTouch() {
    auto& application = app();
    if (application.snd)
        application.snd->playSound(sound::assets::ClickS);
    if (const auto& data = application.data) {
        data->setCurrLangNum(data->currLangNum() + 1);
        if (data->languageIsChangedEvent)
            data->languageIsChangedEvent->dispatch();
        data->write();
    }
    // The dispatch above runs listeners, which may have destroyed this button; a destroyed one
    // gets no new flag.
    if (!isDestroyed())
        drawFlag();
    TouchButton::onButtonUnTouch();
}

}  // namespace project::buttons
