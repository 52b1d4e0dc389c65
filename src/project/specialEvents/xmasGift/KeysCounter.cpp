/*
 * Draws the key plate, the spend animation and the count, and keeps them in step with the quest's
 * event object. create makes the view and then build fills it and subscribes to two events: one
 * plays the animation, the other rereads the saved count. The event object is held from build to
 * destroy, so the listeners come off the same object they were put on.
 */
#include "project/specialEvents/xmasGift/KeysCounter.h"

#include "orrinFramework/display/Free.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/TextField.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::xmasGift {

namespace {
// Places on the plate (design units): the spent key over the plate's key, the count beside it.
constexpr double KEY_X = 52;
constexpr double KEY_Y = 58;
constexpr double TEXT_X = 130;
constexpr double TEXT_Y = 8;
}  // namespace

std::shared_ptr<KeysCounter> KeysCounter::create(platform::display::Point pos,
                                                 std::int32_t keysFakeCount) {
    auto counter = std::make_shared<KeysCounter>(pos);
    counter->build(keysFakeCount);
    return counter;
}

KeysCounter::KeysCounter(platform::display::Point pos) {
    setPosition(pos);
    createContent(nullptr);
}

void KeysCounter::build(std::int32_t keysFakeCount) {
    _event = SantaQuestEventManager::currentOfApp();
    _back = util::ImageUtil::createGraphics(BACK);
    if (_back)
        content->addChild(_back);
    const auto lib = util::ImageUtil::defaultLibrary();
    if (lib && lib->containsAnimation(SPEND)) {
        _keySpend = lib->createMovie(SPEND);
        // Rests on the first frame until onDecreasing plays it.
        _keySpend->goTo(0);
        _keySpend->stop();
        _keySpend->setPosition(adaptSize(KEY_X), adaptSize(KEY_Y));
        content->addChild(_keySpend);
    }
    _text = util::TextUtil::createTxt(0, 0, "0", util::TextUtil::ZA_DOD_MAIN, TEXT_SIZE, "left",
                                      util::TextUtil::WHITE);
    if (_text) {
        _text->setPosition(adaptSize(TEXT_X), adaptSize(TEXT_Y));
        content->addChild(_text);
    }
    // A fake count lasts only until the first keysCountChanged, which puts the saved count in its
    // place.
    showCount(keysFakeCount != -1 ? keysFakeCount : data::SantaEventData::KeysCount());
    if (_event) {
        _event->decreasingKeysEvent->addListener(this, &KeysCounter::onDecreasing);
        _event->keysCountChanged->addListener(this, &KeysCounter::onCountChanged);
    }
}

void KeysCounter::showCount(std::int32_t count) {
    if (!_text)
        return;
    // The scale goes back to 1 first so the width is measured at full size; otherwise an earlier
    // shrink would distort the result. With a limit of 124, a text 155 wide gets 124 / 155 = 0.8.
    _text->setScale(1);
    _text->setText(std::to_string(count));
    const double limit = adaptSize(TEXT_MAX_WIDTH);
    if (_text->width() > limit)
        _text->setScale(limit / _text->width());
}

std::string KeysCounter::countText() const {
    return _text ? _text->text() : std::string();
}

void KeysCounter::onDecreasing() {
    if (!_keySpend)
        return;
    auto& clock = orrinFramework::motion::MainJuggler::get();
    // A key spent during the animation restarts it from the first frame; the contains check keeps
    // the movie from being added to the clock twice.
    _keySpend->goTo(0);
    _keySpend->playOnce();
    if (!clock.contains(_keySpend.get()))
        clock.add(_keySpend);
}

void KeysCounter::onCountChanged() {
    showCount(data::SantaEventData::KeysCount());
}

void KeysCounter::destroy() {
    if (isDisposed)
        return;
    if (_event) {
        _event->decreasingKeysEvent->removeListener(this, &KeysCounter::onDecreasing);
        _event->keysCountChanged->removeListener(this, &KeysCounter::onCountChanged);
        _event.reset();
    }
    if (_keySpend) {
        // Taken off the shared clock here, since the clock would otherwise go on driving a movie
        // whose counter is gone.
        orrinFramework::motion::MainJuggler::get().remove(_keySpend.get());
        _keySpend = nullptr;
    }
    _back = orrinFramework::display::free(_back);
    if (_text) {
        _text->removeFromParent(true);
        _text.reset();
    }
    View::destroy();
}

}  // namespace project::specialEvents::xmasGift
