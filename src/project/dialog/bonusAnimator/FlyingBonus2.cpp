/*
 * Runs one unit through a chain of tween callbacks: create() builds the view and starts the fade,
 * the end of the fade calls fly(), and the end of the move calls land(), which credits first and
 * raises onEndPosEvent last. The callbacks hold weak pointers and check isDisposed, so a unit
 * destroyed midway neither credits nor raises the event. The credit flag and the grant source are
 * read only on landing, so the owner has to set them before that.
 */
#include "project/dialog/bonusAnimator/FlyingBonus2.h"

#include <algorithm>
#include <cmath>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/BoosterCredit.h"
#include "project/dialog/bonusAnimator/BoosterImageMap.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/ImageUtil.h"

namespace project::dialog::bonusAnimator {

using orrinFramework::motion::MainJuggler;
using platform::tween::PropertyTweener;

namespace {
constexpr double PICTURE_SIDE = 150;
// Frame steps of 1/60 s add up a hair short of a whole number of frames: without this margin the
// unit's start would slip to the frame after its moment.
constexpr double FRAME_MARGIN = 1e-6;
}  // namespace

std::shared_ptr<FlyingBonus2> FlyingBonus2::create(platform::display::Point startPos,
                                                   platform::display::Point endPos,
                                                   const std::string& boosterName, double delay) {
    auto unit = std::make_shared<FlyingBonus2>(startPos, endPos, boosterName, delay);
    // Kept out of the constructor because start() calls shared_from_this(), which needs a
    // shared_ptr that already owns the unit.
    unit->start();
    return unit;
}

FlyingBonus2::FlyingBonus2(platform::display::Point startPos, platform::display::Point endPos,
                           std::string boosterName, double delay)
    : _start(startPos), _end(endPos), _boosterName(std::move(boosterName)), _delay(delay) {}

FlyingBonus2::~FlyingBonus2() = default;

double FlyingBonus2::flightTime() const {
    // An offset of (300, 400) gives 500; were the adapted speed 1600, the flight would take 0.3125
    // s. Equal points give zero.
    const double distance = std::trunc(std::hypot(_end.x - _start.x, _end.y - _start.y));
    return distance / adaptSize(SPEED);
}

void FlyingBonus2::start() {
    createContent();
    content->setTouchable(false);
    content->setPosition(_start.x, _start.y);
    content->setAlpha(0);
    const std::weak_ptr<FlyingBonus2> weak =
        std::static_pointer_cast<FlyingBonus2>(shared_from_this());
    // With a delay of 0.5 the fade waits 0.4 s and ends just before 0.5. A delay shorter than FADE
    // gives no wait, so the flight then begins after the fade, later than the delay asked for.
    MainJuggler::get().tween(content, FADE - FRAME_MARGIN, {{"alpha", 1}},
                             {.delay = std::max(0.0, _delay - FADE), .onComplete = [weak] {
                                  if (auto self = weak.lock(); self && !self->isDisposed)
                                      self->fly();
                              }});
}

void FlyingBonus2::fly() {
    _flying = true;
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::AddBoosterS);
    const auto& atlas = app().commonAtlas;
    const std::string name = BoosterImageMap::getImage(_boosterName);
    // Without the atlas or the region the content stays empty, but the flight, the credit and the
    // event still follow.
    if (atlas && atlas->hasRegion(name)) {
        auto picture = util::ImageUtil::createImage(atlas, name);
        // Fitting the larger side keeps the proportions: a 300 by 200 picture with an adapted side
        // of 150 gets scale 0.5. The test below avoids dividing by zero.
        const double side = std::max(picture->width(), picture->height());
        if (side > 0)
            picture->setScale(adaptSize(PICTURE_SIDE) / side);
        picture->alignPivot();
        picture->setPosition(0, 0);
        content->addChild(picture);
    }
    const double time = flightTime();
    // The shrinking scales the content, so it multiplies with the fit given to the picture and
    // leaves that untouched.
    content->setScale(START_SCALE);
    MainJuggler::get().tween(content, time, {{"scale", 1}});
    const std::weak_ptr<FlyingBonus2> weak =
        std::static_pointer_cast<FlyingBonus2>(shared_from_this());
    _moveTween =
        PropertyTweener::shared().tween(content, time, {{"x", _end.x}, {"y", _end.y}},
                                        {.ease = "linear", .onComplete = [weak] {
                                             if (auto self = weak.lock(); self && !self->isDisposed)
                                                 self->land();
                                         }});
}

void FlyingBonus2::land() {
    if (_landed)
        return;
    // Set before the credit and the event, so that a further call, even from a listener, can't pay
    // the unit twice.
    _landed = true;
    _flying = false;
    // One write holds the unit and, for an owed gift, what is still owed.
    if (const auto& data = appData();
        creditOnLanding && data &&
        (_grantSource.empty() ? BoosterCredit::add(*data, _boosterName, 1)
                              : PendingGrants::creditUnit(*data, _grantSource, _boosterName)))
        data->write();
    // Comes after the credit, so listeners see the new counts; it is raised even when nothing was
    // credited.
    onEndPosEvent->dispatch();
}

void FlyingBonus2::destroy() {
    if (isDisposed)
        return;
    if (content) {
        // The content has tweens in two separate engines, and clearing one leaves the other's
        // running.
        MainJuggler::get().removeTweens(content);
        PropertyTweener::shared().removeTweens(content);
    }
    onEndPosEvent->destroy();
    View::destroy();
}

}  // namespace project::dialog::bonusAnimator
