/*
 * Dims the stage around a free column and takes an icon through arrival, pulse and departure.
 * create() builds the shades and starts the fade and the spin on the main clock; the end of the
 * spin sends the appeared event and then starts the pulse on the level clock. removeTimeEffect()
 * stops the pulse and spins the icon back, and the end of that sends the disappeared event.
 * _appeared and _leaving keep these phases from starting twice or out of order.
 */
#include "project/location/menu/TimeEffect.h"

#include <algorithm>
#include <numbers>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"

namespace project::location::menu {

namespace {
constexpr double FULL_TURN = 2 * std::numbers::pi;
constexpr double PULSE_LOW = 1.5;
constexpr double PULSE_HIGH = 2;

platform::tween::Juggler& mainClock() { return orrinFramework::motion::MainJuggler::get(); }
}  // namespace

TimeEffect::TimeEffect(StarProgress::Column bar)
    : _bar(bar),
      _appearedEvent(orrinFramework::util::EventSender::create(this)),
      _disappearedEvent(orrinFramework::util::EventSender::create(this)) {}

TimeEffect::~TimeEffect() = default;

// Building waits until a shared pointer owns the object, because arrive() takes weak_from_this(),
// which would be empty in the constructor. The virtual createTimeIcon() also reaches a derived
// class only after construction.
std::shared_ptr<TimeEffect> TimeEffect::create(StarProgress::Column bar) {
    auto effect = std::make_shared<TimeEffect>(bar);
    effect->build();
    return effect;
}

void TimeEffect::build() {
    auto* level = loc();
    createContent(level && level->layers ? level->layers->gameMenu : nullptr);
    const double width = Main::stageWidth;
    const double height = Main::stageHeight;
    // The right edge is clamped from the left one upward, so no piece gets a negative width. On a
    // stage 1000 wide, edges of -20 and 60 become 0 and 60: the left piece is empty and skipped,
    // the right one is 940 wide.
    const double left = std::clamp(_bar.left, 0.0, width);
    const double right = std::clamp(_bar.right, left, width);
    const double bottom = std::clamp(_bar.bottom, 0.0, height);
    _backdrop = platform::display::Sprite::create();
    content->addChild(_backdrop);
    const auto& atlas = app::Application::instance().commonAtlas;
    const auto piece = [&](double x, double y, double w, double h) {
        if (w <= 0 || h <= 0)
            return;
        std::shared_ptr<platform::display::DisplayObject> shade;
        if (auto texture = atlas ? atlas->getTexture("blackBack") : nullptr)
            shade = platform::display::Image::create(std::move(texture));
        else
            shade = platform::display::Quad::create(1, 1, 0x000000);
        shade->setWidth(w);
        shade->setHeight(h);
        shade->setPosition(x, y);
        shade->setTouchable(true);
        _backdrop->addChild(shade);
    };
    // The bar's column, from the top of the stage to its lower end, stays free.
    piece(0, 0, left, bottom);
    piece(right, 0, width - right, bottom);
    // This strip spans the full width, passing under the column too; the side pieces stop at its
    // upper edge, so the three never overlap.
    piece(0, bottom, width, height - bottom);
    _backdrop->setAlpha(0);
    mainClock().tween(_backdrop, TIME, {{"alpha", BACKDROP_ALPHA}});
    createTimeIcon();
}

void TimeEffect::createTimeIcon() { arrive("bigTimeIcon", 1, 2); }

void TimeEffect::arrive(const char* picture, double fromScale, double toScale) {
    _icon = platform::display::Sprite::create();
    _icon->setPosition(Main::stageWidth / 2, Main::stageHeight / 2);
    const auto& atlas = app::Application::instance().commonAtlas;
    if (auto texture = atlas ? atlas->getTexture(picture) : nullptr) {
        auto image = platform::display::Image::create(std::move(texture));
        image->alignPivot();
        _icon->addChild(image);
    }
    _icon->setScale(fromScale);
    _icon->setRotation(0);
    content->addChild(_icon);
    // The callback holds the effect weakly, so a tween still on the clock does not keep it alive.
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    mainClock().tween(_icon, ICON_TIME, {{"scale", toScale}, {"rotation", FULL_TURN}},
                      {.onComplete = [self] {
                          auto me = std::dynamic_pointer_cast<TimeEffect>(self.lock());
                          if (me && !me->isDisposed)
                              me->onAppearedTimeIcon();
                      }});
}

void TimeEffect::onAppearedTimeIcon() {
    // Leaving may begin while the icon is still spinning in; the end of that arrival must then
    // send no event and start no pulse.
    if (_appeared || _leaving)
        return;
    _appeared = true;
    _appearedEvent->dispatch();
    // A listener may have removed or destroyed the effect during the dispatch, so both flags are
    // read again.
    if (!isDisposed && !_leaving)
        pulse(PULSE_LOW);
}

void TimeEffect::pulse(double toScale) {
    auto* level = loc();
    // Without a level clock the icon simply keeps its arrival size; the departure does not depend
    // on the pulse.
    if (!level || !level->levelClock || !_icon)
        return;
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    // First to the low scale (for the reward icon a shrink from its arrival size), then between
    // the two scales until the departure.
    level->levelClock->tween(_icon, ICON_TIME, {{"scale", toScale}},
                             {.onComplete = [self] {
                                 auto me = std::dynamic_pointer_cast<TimeEffect>(self.lock());
                                 if (!me || me->isDisposed || me->_leaving)
                                     return;
                                 if (auto* l = me->loc(); l && l->levelClock)
                                     l->levelClock->tween(me->_icon, ICON_TIME,
                                                          {{"scale", PULSE_HIGH}},
                                                          {.repeatCount = 0, .reverse = true});
                             }});
}

void TimeEffect::removeTimeEffect() {
    if (_leaving || isDisposed)
        return;
    // Set before any tween is touched, so a second call returns early and a pulse callback that
    // still fires starts nothing new.
    _leaving = true;
    // The pulse runs on the other clock and would go on writing the scale against the departure
    // tween.
    if (auto* level = loc(); level && level->levelClock && _icon)
        level->levelClock->removeTweens(platform::tween::TweenKey(_icon.get()));
    mainClock().removeTweens(platform::tween::TweenKey(_backdrop.get()));
    // The fade waits 0.5 - 0.2 = 0.3 seconds, so the backdrop is gone just as the icon finishes at
    // 0.5.
    mainClock().tween(_backdrop, TIME, {{"alpha", 0}}, {.delay = ICON_TIME - TIME});
    std::weak_ptr<abstract::Controller> self = weak_from_this();
    // The end angle is counted from the present rotation, which gives one full backward turn from
    // whatever angle the icon holds.
    mainClock().tween(_icon, ICON_TIME, {{"scale", 1}, {"rotation", _icon->rotation() - FULL_TURN}},
                      {.onComplete = [self] {
                          auto me = std::dynamic_pointer_cast<TimeEffect>(self.lock());
                          if (me && !me->isDisposed)
                              me->onDisappearedTimeIcon();
                      }});
}

// Sends the event and sets no destroy flag, so ending the element is left to others.
void TimeEffect::onDisappearedTimeIcon() { _disappearedEvent->dispatch(); }

// Either object may be null if build() has not run. Both clocks are cleared for each, since the
// icon is tweened on both.
void TimeEffect::untweenAll() {
    for (const auto& object : {std::static_pointer_cast<platform::display::DisplayObject>(_icon),
                               std::static_pointer_cast<platform::display::DisplayObject>(_backdrop)}) {
        if (!object)
            continue;
        mainClock().removeTweens(platform::tween::TweenKey(object.get()));
        if (auto* level = loc(); level && level->levelClock)
            level->levelClock->removeTweens(platform::tween::TweenKey(object.get()));
    }
}

void TimeEffect::destroy() {
    if (isDisposed)
        return;
    // Tweens go first, so no completion callback can reach the events once they are destroyed.
    untweenAll();
    _appearedEvent->destroy();
    _disappearedEvent->destroy();
    if (content && !content->parent())
        content->dispose();
    View::destroy();
}

}  // namespace project::location::menu
