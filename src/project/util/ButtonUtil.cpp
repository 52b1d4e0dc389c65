/*
 * Converts design positions to stage positions and forwards the remaining arguments to the button
 * classes. Each position passes through adaptPoint() exactly once on its way to a button, so
 * callers must hand in design units; a point already in stage units would be scaled twice.
 */
#include "project/util/ButtonUtil.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/TextField.h"
#include "project/buttons/BonusButton.h"
#include "project/buttons/LevelPackButton.h"
#include "project/buttons/ShopButton.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"

namespace project::util {

using orrinFramework::util::DeviceAdapt;

// The empty case has to be handled first, because reading through an empty optional is undefined.
// It is passed on as empty and not as 0, 0, so the button class can tell a missing position from
// the origin.
ButtonUtil::Pos ButtonUtil::adaptPoint(const Pos& pos) {
    if (!pos)
        return std::nullopt;
    return platform::display::Point{DeviceAdapt::adaptSize(pos->x), DeviceAdapt::adaptSize(pos->y)};
}

std::shared_ptr<buttons::TouchButton> ButtonUtil::createButton(const std::string& backTextureName,
                                                               const std::string& innerTextureName,
                                                               const Pos& pos, Action onTouched,
                                                               const Atlas& atlas) {
    return buttons::TouchButton::create(backTextureName, innerTextureName, adaptPoint(pos),
                                        std::move(onTouched), atlas);
}

std::shared_ptr<buttons::TextButton> ButtonUtil::createTextButton(int bWidth,
                                                                  const std::string& txt,
                                                                  const Pos& pos,
                                                                  Action onTouched) {
    // TextButton::create takes the position before the text, the reverse of this function's order.
    return buttons::TextButton::create(bWidth, adaptPoint(pos), txt, std::move(onTouched));
}

std::shared_ptr<buttons::ShopButton> ButtonUtil::createShopButton(
    std::int32_t num, const std::string& backTextureName, const std::string& innerTextureName,
    const Pos& pos, Action onTouched) {
    return buttons::ShopButton::create(num, backTextureName, innerTextureName, adaptPoint(pos),
                                       std::move(onTouched));
}

// The third parameter has no name because nothing here reads it; the button gets its number from
// num, which create() expects after the texture name.
std::shared_ptr<buttons::LevelPackButton> ButtonUtil::createLevelPackButton(
    std::int32_t num, const std::string& backTextureName, const std::string&, const Pos& pos,
    Action onTouched, const Atlas& atlas) {
    return buttons::LevelPackButton::create(backTextureName, num, adaptPoint(pos),
                                            std::move(onTouched), atlas);
}

std::shared_ptr<buttons::BonusButton> ButtonUtil::createBonusButton(const std::string& iconStr,
                                                                    const Pos& pos,
                                                                    bool isAvailable,
                                                                    Action onTouched) {
    return buttons::BonusButton::create(iconStr, adaptPoint(pos), isAvailable,
                                        std::move(onTouched));
}

std::shared_ptr<buttons::TwoDisplaysButton> ButtonUtil::createDisplayObjectsButton(
    DisplayPtr btnBackDispObj, DisplayPtr btnFrontDispObj, const Pos& pos, Action onTouched,
    bool needColored) {
    // The null and 0xFFFFFF arguments are fixed here, so callers of this factory cannot choose
    // them.
    return buttons::TwoDisplaysButton::create(std::move(btnBackDispObj), std::move(btnFrontDispObj),
                                              adaptPoint(pos), std::move(onTouched), nullptr,
                                              0xFFFFFF, needColored);
}

std::shared_ptr<buttons::TouchButton> ButtonUtil::createDisplayTextButton(
    DisplayPtr backMesh, const std::optional<std::string>& text, const Pos& pos, Action onTouched,
    double textSize, int maxWidth, std::uint32_t textColor, bool needColored,
    bool isButtonTextWithShadow) {
    // Stays null when no caption is wanted, which createDisplayObjectsButton() accepts as a
    // missing front display.
    DisplayPtr caption;
    // Absent and empty texts differ. No value still makes a caption object, showing an empty
    // string; "" makes none; "Play" makes one showing that word.
    if (!text || !text->empty()) {
        const std::string shown = text.value_or("");
        // Both branches use the same font, size, colour, alignment and width limit, so a change to
        // one of these has to be made twice to keep the two looks in step.
        if (isButtonTextWithShadow)
            caption = TextUtil::createTextWithShadow(0, 0, shown, TextUtil::ZA_DOD_MAIN, textSize,
                                                     "center", textColor, 0x000000, 0, 6, 1, 0.3,
                                                     maxWidth);
        else
            caption = TextUtil::createTxt(0, 0, shown, TextUtil::ZA_DOD_MAIN, textSize, "center",
                                          textColor, maxWidth);
        // The pivot moves to the caption's middle first, so that position 0, 0 puts the middle and
        // not a corner on the button's origin. It must follow the creation of the text, whose size
        // decides where the middle is.
        caption->alignPivot();
        caption->setPosition(0, 0);
        // The caption takes no touches of its own, so it does not stand between the player's
        // finger and the button.
        caption->setTouchable(false);
    }
    // pos is handed on in design units, because createDisplayObjectsButton() does the conversion;
    // adapting it here as well would scale it twice.
    return createDisplayObjectsButton(std::move(backMesh), std::move(caption), pos,
                                      std::move(onTouched), needColored);
}

}  // namespace project::util
