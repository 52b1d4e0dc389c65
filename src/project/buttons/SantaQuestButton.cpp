/*
 * Builds the name plate with the button's content but leaves the availability sign until it is
 * asked for. The plate is a sprite of its own, so its pictures and caption are placed relative to
 * it and move with it. Once made, the sign is kept, and showing or hiding it just switches its
 * visibility.
 */
#include "project/buttons/SantaQuestButton.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/localization/Language.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

void SantaQuestButton::createInButtonContent() {
    // The plate is not tinted on press: it is added beside the button's own pictures.
    _plate = platform::display::Sprite::create();
    _plate->setTouchable(false);
    _plate->setPosition(DeviceAdapt::adaptSize(32), DeviceAdapt::adaptSize(208));
    const auto atlas = levelMapAtlas();
    // The plate's background needs both pictures; without either one, the name is still added
    // below.
    if (atlas && atlas->getTexture("blue_coun_el3") && atlas->getTexture("blue_coun_el4")) {
        _plate->addChild(util::ImageUtil::createImage(atlas, "blue_coun_el3"));
        // The mirrored end extends left from 234. The middle covers 40 to 194, which leaves 40
        // design units for each end.
        _plate->addChild(util::ImageUtil::createImage(atlas, "blue_coun_el3", 234, 0, -1, 1));
        auto middle = util::ImageUtil::createImage(atlas, "blue_coun_el4", 40, 0);
        middle->setWidth(DeviceAdapt::adaptSize(154));
        middle->setHeight(DeviceAdapt::adaptSize(74));
        _plate->addChild(middle);
    }
    _name = util::TextUtil::createTxt(118, 24, localization::Language::getText("name_santa_quest"),
                                      util::TextUtil::ZA_DOD_MAIN, 42, "center",
                                      util::TextUtil::WHITE, 178);
    _plate->addChild(_name);
    addChild(_plate);
}

void SantaQuestButton::showAvailableSign() {
    // If no sign results, _sign stays null and the next call tries again.
    if (!_sign)
        _sign = addPicture("icon_element1", 196, 0, true);
    if (_sign)
        _sign->setVisible(true);
}

void SantaQuestButton::hideAvailableSign() {
    // Before the first showing there is no sign to hide.
    if (_sign)
        _sign->setVisible(false);
}

}  // namespace project::buttons
