/*
 * Builds a badge from an optional looping animation, a plate, a tile picture and an "x" text on
 * one content sprite, and moves it with tweens on the main juggler. The text carries the endless
 * pulse while content carries the growing and shrinking, so the two motions never compete for one
 * object's scale. Instances must come from create(), because build() starts the pulse and that
 * needs a shared owner. setScale() stores the size that a later appear() grows to; disappear()
 * ends in destroy(), which stops both sets of tweens.
 */
#include "project/specialEvents/competition/CompetitionMultiplierElement.h"

#include <numbers>
#include <stdexcept>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/location/TileFactory.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

namespace {
constexpr std::uint32_t BLUE = 0x1F5FA6;
constexpr int TILE_X = -52;
constexpr int TEXT_X = 36;
// Rotations are given to the display objects in radians; the tilt of 25 degrees becomes about
// 0.436.
double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}
}  // namespace

// Construction takes two steps because shared_from_this(), used by pulse(), doesn't work inside a
// constructor.
std::shared_ptr<CompetitionMultiplierElement> CompetitionMultiplierElement::create(int value) {
    auto badge = std::make_shared<CompetitionMultiplierElement>(value);
    badge->build();
    return badge;
}

CompetitionMultiplierElement::CompetitionMultiplierElement(int value) : _value(value) {}

void CompetitionMultiplierElement::build() {
    if (const auto lib = libraryDefault(); lib && lib->containsAnimation("icon_animation")) {
        auto loop = drawAni("icon_animation", true);
        loop->alignPivot();
    }
    if (auto plate = drawGraphics("counter_collect_bg3"))
        plate->alignPivot();
    const auto& events = app().eventsManager;
    const auto competition = events ? events->competitions : nullptr;
    // Only tile kinds 1 to 6 are accepted. Without a competition, or with an id such as 0 or 7,
    // the badge falls back to tile 1, so the lookup never sees a number outside that range.
    const auto tile = location::TileFactory::getTileStrByNum(
        competition && competition->getElementId() >= 1 && competition->getElementId() <= 6
            ? competition->getElementId()
            : 1);
    if (auto picture = createGraphics(tile)) {
        picture->alignPivot();
        picture->setScale(TILE_SCALE);
        picture->setPosition(adapt(TILE_X), 0);
        content->addChild(picture);
    }
    _multiplierTF = project::util::TextUtil::createTxt(0, 0, "x" + std::to_string(_value),
                                                       project::util::TextUtil::ZA_DOD_MAIN, 56,
                                                       "center", BLUE);
    if (_multiplierTF) {
        _multiplierTF->alignPivot();
        _multiplierTF->setPosition(adapt(TEXT_X), 0);
        content->addChild(_multiplierTF);
        pulse(true);
    }
    content->setTouchable(false);
}

// Each finished tween starts the opposite one: the text goes from 1 to 1.1 in 0.2 seconds, then to
// 0.9, then back to 1.1 and so on. The callback holds the badge weakly, so the endless chain
// doesn't keep it alive and ends once it is gone or disposed.
void CompetitionMultiplierElement::pulse(bool up) {
    if (isDisposed || !_multiplierTF)
        return;
    const std::weak_ptr<CompetitionMultiplierElement> weak =
        std::static_pointer_cast<CompetitionMultiplierElement>(shared_from_this());
    MainJuggler::get().tween(_multiplierTF, PULSE_TIME, {{"scale", up ? PULSE_UP : PULSE_DOWN}},
                             {.onComplete = [weak, up] {
                                 if (auto self = weak.lock(); self && !self->isDisposed)
                                     self->pulse(!up);
                             }});
}

void CompetitionMultiplierElement::setScale(double scale) {
    _defaultScale = scale;
    content->setScale(scale);
}

// Earlier tweens on content are removed first, so a running disappear() doesn't pull against the
// growth. The zero scale is set at once, which keeps the badge unseen during the delay.
void CompetitionMultiplierElement::appear(double delaySec) {
    MainJuggler::get().removeTweens(content);
    content->setScale(0);
    content->setRotation(radians(-TILT_DEGREES));
    MainJuggler::get().tween(content, TURN_TIME, {{"scale", _defaultScale}, {"rotation", 0.0}},
                             {.transition = std::string(Transitions::EASE_OUT), .delay = delaySec});
}

void CompetitionMultiplierElement::disappear() {
    MainJuggler::get().removeTweens(content);
    const std::weak_ptr<CompetitionMultiplierElement> weak =
        std::static_pointer_cast<CompetitionMultiplierElement>(shared_from_this());
    MainJuggler::get().tween(
        content, TURN_TIME, {{"scale", 0.0}, {"rotation", radians(TILT_DEGREES)}},
        {.transition = std::string(Transitions::EASE_IN), .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->destroy();
         }});
}

// The alignment is checked before the list, so a wrong one throws even when there are no buttons.
// Null entries are skipped, and if nothing is left the badge stays where it was.
void CompetitionMultiplierElement::moveToFirstExistingButton(
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& buttons,
    std::string_view horizontalAlign) {
    const bool left = horizontalAlign == "left";
    if (!left && horizontalAlign != "right")
        throw std::invalid_argument("Align most be either Align.LEFT or Align.RIGHT");
    for (const auto& button : buttons) {
        if (!button)
            continue;
        const auto bounds = button->getBounds(button->parent());
        // A positive offset moves the badge outwards on both sides: with 10, the left case places
        // it adapt(180) before the left edge, the right case adapt(26) before the right edge.
        // Bounds are taken in the button's parent, so the badge must be placed in that same
        // coordinate space.
        const double x = left ? bounds.x - adapt(LEFT_OUTSIDE + _horizontalOffset)
                              : bounds.x + bounds.width - adapt(RIGHT_INSIDE - _horizontalOffset);
        content->setPosition(x, bounds.y + adapt(BELOW_TOP));
        return;
    }
}

// The text's tweens are removed while the pointer to it is still held, and content's before the
// base class tears the view down. A second call does nothing.
void CompetitionMultiplierElement::destroy() {
    if (isDisposed)
        return;
    if (_multiplierTF)
        MainJuggler::get().removeTweens(_multiplierTF);
    MainJuggler::get().removeTweens(content);
    _multiplierTF.reset();
    QuickView::destroy();
}

}  // namespace project::specialEvents::competition
