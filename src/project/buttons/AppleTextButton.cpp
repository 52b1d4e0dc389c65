/*
 * Draws a button whose width follows its caption: a stretched middle piece between two matching
 * ends, with a centred icon and text on top. The back is sized from a throwaway text field, and
 * the content is then centred on the button's resulting size, so the back has to be made first.
 */
#include "project/buttons/AppleTextButton.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/TextField.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

AppleTextButton::AppleTextButton(Pos pos, std::string txt, Action touchFunction)
    : TouchButton("", "", pos, std::move(touchFunction)), _txt(std::move(txt)) {}

void AppleTextButton::createButtonBack() {
    // The width comes from the caption measured at its design size (at most 400 wide).
    auto measure =
        util::TextUtil::createTxt(0, 0, _txt, FONT, 50, "center", util::TextUtil::WHITE, 400);
    // Caption plus fixed room for the gaps, the icon and the sides. If adaptSize left sizes
    // unchanged, a caption 300 wide would give 300 + 48 + 36 + 90 = 474.
    const double total = measure->width() + 2 * DeviceAdapt::adaptSize(24) +
                         DeviceAdapt::adaptSize(36) + DeviceAdapt::adaptSize(90);
    measure->dispose();

    _leftImage = util::ImageUtil::createGraphics("black_btn_el3", true);
    _centerImage = util::ImageUtil::createGraphics("black_btn_el4", true);
    _rightImage = util::ImageUtil::createGraphics("black_btn_el3", true);
    // All three pieces or none: when one is missing, nothing is registered or added.
    if (!_leftImage || !_centerImage || !_rightImage)
        return;
    const double endWidth = _leftImage->width();
    _centerImage->setX(endWidth);
    _centerImage->setWidth(std::max(0.0, total - 2 * endWidth));
    // The middle piece is a plain dark square (it also darkens whole screens): it takes the
    // ends' height so the button is whole.
    _centerImage->setHeight(_leftImage->height());
    // The right end is the left picture mirrored. A negative scale draws it leftwards from its x,
    // so x is the button's far edge: with ends 20 wide and a total of 474, the middle is 434 and x
    // is 20 + 434 + 20 = 474.
    _rightImage->setScaleX(-1);
    _rightImage->setX(_centerImage->x() + _centerImage->width() + endWidth);
    for (const auto& s : {_leftImage, _centerImage, _rightImage}) {
        registerPart(s);
        addChild(s);
    }
}

void AppleTextButton::createInButtonContent() {
    _contentContainer = platform::display::Sprite::create();
    _icon = util::ImageUtil::createGraphics("AppleIcon_sources_small", false);
    if (_icon) {
        _icon->setWidth(DeviceAdapt::adaptSize(36));
        _icon->setHeight(DeviceAdapt::adaptSize(46));
        registerPart(_icon);
        _contentContainer->addChild(_icon);
    }
    // A missing icon counts as size 0, and the caption then starts after the gap alone.
    const double iconW = _icon ? _icon->width() : 0, iconH = _icon ? _icon->height() : 0;
    _text = util::TextUtil::createTxt(0, 0, _txt, FONT, DeviceAdapt::adaptSize(50), "left",
                                      util::TextUtil::WHITE);
    // The format is a copy, so it must be set back, and before the height is read for the vertical
    // placing below.
    auto format = _text->format();
    format.leading = 0;
    _text->setFormat(format);
    _text->setX(iconW + DeviceAdapt::adaptSize(24));
    _text->setY((iconH - _text->height()) / 2 + DeviceAdapt::adaptSize(8));
    _contentContainer->addChild(_text);
    // The container is centred before it is added, so the button's own size does not yet include
    // it.
    _contentContainer->setX((width() - _contentContainer->width()) / 2);
    _contentContainer->setY((height() - _contentContainer->height()) / 2);
    addChild(_contentContainer);
}

void AppleTextButton::destroy() {
    if (isDestroyed())
        return;
    // The text and icon are freed from their container before the container itself goes.
    if (_contentContainer) {
        freeImgOC(_text, _contentContainer.get());
        freeImgOC(_icon, _contentContainer.get());
    }
    freeImgOC(_centerImage);
    freeImgOC(_leftImage);
    freeImgOC(_rightImage);
    freeImgOC(_contentContainer);
    _text.reset();
    _icon.reset();
    _centerImage.reset();
    _leftImage.reset();
    _rightImage.reset();
    _contentContainer.reset();
    TouchButton::destroy();
}

}  // namespace project::buttons
