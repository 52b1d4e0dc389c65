/*
 * Turns one level's action data into a finished play button. The constructor draws nothing;
 * setButtonData() stores the data, derives the symbol names and the ribbon text, and then runs the
 * base class's createButton(), in that order because createBack() and createFore() read those
 * fields. A tap goes through onTapped() to the given function, together with the stored data and
 * the button itself.
 */
#include "project/specialEvents/competition/CompetitionDialogActionButton.h"

#include <numbers>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/localization/Language.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::specialEvents::competition {

namespace {
constexpr double RIBBON_TURN = -45;
constexpr double RIBBON_TEXT_X = 44;
constexpr double RIBBON_TEXT_Y = 44;
constexpr double CAPTION_SIZE = 56;
constexpr double RIBBON_TEXT_SIZE = 36;
}  // namespace

const char* CompetitionDialogActionButton::backName(std::int32_t backId, bool active) {
    switch (backId) {
        case 0:
            return active ? BACK_TYPE_WHITE : BACK_DISABLE_WHITE;
        case 1:
            return active ? BACK_TYPE_BLUE : BACK_DISABLE_BLUE;
        case 2:
            return active ? BACK_TYPE_YELLOW : BACK_DISABLE_YELLOW;
        default:
            // An unknown id shows the inactive white back even when active is true.
            return BACK_DISABLE_WHITE;
    }
}

const char* CompetitionDialogActionButton::ribbonName(std::int32_t backId) {
    switch (backId) {
        case 1:
            return RIBBON_TYPE_VIOLET;
        case 2:
            return RIBBON_TYPE_ORANGE;
        default:
            // Id 0 lands here too, so the white back carries the blue ribbon.
            return RIBBON_TYPE_BLUE;
    }
}

CompetitionDialogActionButton::CompetitionDialogActionButton(std::string txt,
                                                             TouchFunction touchFunction,
                                                             Atlas atlas)
    : CompetitionBaseButton(
          [this] {
              // A tap that arrives after destroy() is dropped here.
              if (!isDestroyed())
                  onTapped();
          },
          std::move(atlas)),
      _txt(std::move(txt)),
      _onTap(std::move(touchFunction)) {}

void CompetitionDialogActionButton::onTapped() {
    if (_onTap && _hasData) {
        // The function may destroy this button, which empties _onTap: the copy keeps the running
        // function alive, and the pointer from self() keeps the button.
        auto keep = self();
        auto tap = _onTap;
        tap(_data, *this);
    }
}

void CompetitionDialogActionButton::setButtonData(const data::CompetitionLevelActionData& data) {
    // The button is built once, from the first data it gets; later data is ignored.
    if (isDestroyed() || _hasData)
        return;
    _data = data;
    _hasData = true;
    _backSymbol = backName(data.backId, data.active);
    _ribbonSymbol = ribbonName(data.backId);
    // A multiplier of 3 reads "x3".
    _ribbonText = "x" + std::to_string(data.multiplier);
    // The qualified call goes past this class's own empty createButton(), which a plain call would
    // reach.
    ButtonBase::createButton();
}

void CompetitionDialogActionButton::createBack() {
    CompetitionBaseButton::createBack();
    const auto& lib = app().gameLib;
    if (lib && lib->containsStaticMovie(_backSymbol)) {
        backSprite->addChild(lib->createDisplayObject(_backSymbol));
    }
    const auto b = backSprite->getBounds(backSprite.get());
    using orrinFramework::util::DeviceAdapt;
    // The bounds are adapted sizes but the text takes its x in design units, hence the conversion.
    // Its y waits until the text exists, since centring needs its height.
    _caption = util::TextUtil::createTextWithShadow(
        static_cast<int>(DeviceAdapt::deAdaptsize(b.x + b.width / 2)), 0, _txt,
        util::TextUtil::ZA_DOD_MAIN, CAPTION_SIZE, "center", util::TextUtil::WHITE,
        util::TextUtil::BLACK, 0, 6, 1, 0.3, CAPTION_WIDTH);
    if (_caption) {
        _caption->setY(b.y + (b.height - _caption->height()) / 2);
        _caption->setTouchable(false);
        backSprite->addChild(_caption);
    }
    // Added after the caption, so the glares lie over it as well as over the back's art.
    addGlares();
}

void CompetitionDialogActionButton::createFore() {
    CompetitionBaseButton::createFore();
    const auto& lib = app().gameLib;
    if (lib && lib->containsStaticMovie(_ribbonSymbol)) {
        foreSprite->addChild(lib->createDisplayObject(_ribbonSymbol));
    }
    using orrinFramework::util::DeviceAdapt;
    // The holder is turned, not the text: with the text centred on the holder's origin, its middle
    // stays at the same spot of the ribbon whatever its length.
    auto holder = platform::display::Sprite::create();
    holder->setPosition(DeviceAdapt::adaptSize(RIBBON_TEXT_X),
                        DeviceAdapt::adaptSize(RIBBON_TEXT_Y));
    holder->setRotation(RIBBON_TURN * std::numbers::pi / 180);
    holder->setTouchable(false);
    if (auto text = util::TextUtil::createTxt(0, 0, _ribbonText, util::TextUtil::ZA_DOD_MAIN,
                                              RIBBON_TEXT_SIZE, "center")) {
        text->setY(-text->height() / 2);
        holder->addChild(text);
    }
    foreSprite->addChild(holder);
}

void CompetitionDialogActionButton::destroy() {
    if (isDestroyed())
        return;
    // Emptied first, so onTapped() has nothing left to call and whatever the function captured is
    // released.
    _onTap = nullptr;
    _caption.reset();
    CompetitionBaseButton::destroy();
}

}  // namespace project::specialEvents::competition
