/*
 * Carries a level-up dialog from loading its art to teardown. build() starts the load behind a
 * blocker if the art is not in memory; success leads to onResourcesLoaded, failure to removal. The
 * layout, tween and chest helpers work on _panel, which must exist before most of them are used.
 * Callbacks hold the dialog weakly and check isDisposed, since they can fire after it has gone.
 * destroy() cancels what is still pending and gives the art back last.
 */
#include "project/specialEvents/levelUp/LevelUpBaseDialog.h"

#include <algorithm>
#include <any>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/LargeButton.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpResources.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::levelUp {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

// 1. The event ------------------------------------------------------------------------------------
std::shared_ptr<LevelUpManager> LevelUpBaseDialog::manager() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->levelUp : nullptr;
}

std::shared_ptr<LevelUpData> LevelUpBaseDialog::event() {
    const auto m = manager();
    return m ? m->eventData() : nullptr;
}

std::shared_ptr<LevelUpEventController> LevelUpBaseDialog::controller() {
    const auto m = manager();
    return m ? m->controller() : nullptr;
}

// Gives 0 up to TALL_FROM, 1 from TALL_FROM + TALL_RANGE on, and a linear share between them:
// halfway through the range gives 0.5.
double LevelUpBaseDialog::longDevicesFactor(double stageHeight) {
    return std::clamp((raw(stageHeight) - TALL_FROM) / TALL_RANGE, 0.0, 1.0);
}

// 2. Making ---------------------------------------------------------------------------------------
void LevelUpBaseDialog::raiseBlocker() {
    const auto& blocker = app::Application::instance().gameBlocker;
    if (!blocker)
        return;
    // A block left from before is cleared first, so the new one does not stack on it.
    blocker->destroyBlock();
    blocker->createBlock();
}

void LevelUpBaseDialog::lowerBlocker() {
    if (const auto& blocker = app::Application::instance().gameBlocker)
        blocker->destroyBlock();
}

void LevelUpBaseDialog::build() {
    const bool inMemory = LevelUpResources::isLoaded();
    if (!inMemory)
        raiseBlocker();
    // Set before load, so a callback that runs inside the load call clears it afterwards and not
    // the other way round. While it is true, destroy() cancels the load and lowers the blocker.
    _waitsForArt = true;
    try {
        load(weakSelf<LevelUpBaseDialog>(), inMemory);
    } catch (...) {
        // A second dialog while the art loads: it fails without leaving its blocker behind.
        _waitsForArt = false;
        if (!inMemory)
            lowerBlocker();
        throw;
    }
}

void LevelUpBaseDialog::load(const std::weak_ptr<LevelUpBaseDialog>& weak, bool inMemory) {
    const auto onReady = [weak, inMemory] {
        auto self = weak.lock();
        // A dialog that went before its art arrived builds nothing; its blocker is down.
        if (!self || self->isDisposed)
            return;
        self->_waitsForArt = false;
        // Only a dialog that raised the blocker lowers it; with the art in memory a block on
        // screen would belong to someone else.
        if (!inMemory)
            lowerBlocker();
        self->_built = true;
        self->onResourcesLoaded();
    };
    const auto onFailed = [weak](const std::string&) {
        // Without its art the dialog never shows; it goes, so the map's queue goes on.
        auto self = weak.lock();
        if (!self || self->isDisposed)
            return;
        self->_waitsForArt = false;
        lowerBlocker();
        // Marked before the removal starts, so code that runs during it can tell a failed load
        // from an ordinary close.
        self->_artFailed = true;
        self->removeNow();
    };
    LevelUpResources::load(std::function<void()>(onReady), onFailed);
}

// Runs once the art is in memory. The atlas and library set here are the defaults that later
// drawing, such as addGlowingChest, takes its art from.
void LevelUpBaseDialog::onResourcesLoaded() {
    _atlasDefault = LevelUpResources::atlas();
    _libraryDefault = LevelUpResources::library();
    _longDevicesMultiplier = longDevicesFactor(Main::stageHeight);
}

// 3. Layout ---------------------------------------------------------------------------------------
void LevelUpBaseDialog::adaptDialogSize() {
    if (!_panel)
        return;
    double banner = 0;
    // The banner height is divided by the stage scale to bring it into the stage units used below.
    if (const auto& ads = app().ads; ads && ads->isBottomAds)
        banner = DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY;
    const double height = _dHeight;
    // With a stage of 2000, free height of 100 and banner of 100, 1800 is available; a panel 2000
    // high gets scale 0.9. A panel that fits keeps scale 1 and is not enlarged.
    const double available = Main::stageHeight - adapt(FREE_HEIGHT) - banner;
    double scale = 1;
    if (height > 0 && available < height)
        scale = available / height;
    _panel->setScale(scale);
    _panel->setX((Main::stageWidth - _dWidth * scale) / 2);
    // Centred in the area above the banner: with the same numbers, (2000 - 100 - 1800) / 2 = 50.
    _panel->setY((Main::stageHeight - banner - height * scale) / 2);
    if (orrinFramework::device::DeviceInfo::isPhoneLong) {
        const double shrunk = scale * LONG_PHONE_SCALE;
        _panel->setScale(shrunk);
        _panel->setX((Main::stageWidth - _dWidth * shrunk) / 2);
        // Half the height difference is added to y, so the second scaling keeps the panel's
        // vertical centre where it was.
        _panel->setY(_panel->y() + (height * scale - height * shrunk) / 2);
    }
}

location::QuickView::Library LevelUpBaseDialog::backGraphicsLibrary() const {
    return libraryDefault();
}

// Converts a point `below` units under the stage's bottom edge into the panel's own coordinates.
// Stage 2000, below 100, panel y 50 and scale 0.5 give (2100 - 50) / 0.5 = 4100. A missing panel
// or zero scale counts as scale 1, which avoids a division by zero.
double LevelUpBaseDialog::belowStageY(double below) const {
    const double scale = _panel && _panel->scaleY() != 0 ? _panel->scaleY() : 1;
    const double panelY = _panel ? _panel->y() : 0;
    return (Main::stageHeight + below - panelY) / scale;
}

namespace {
constexpr double GROW_TIME = 0.4;
constexpr double SLIDE_TIME = 0.2;
constexpr double SLIDE_DELAY = 0.3;
constexpr int LINE_MAX_WIDTH = 1128;
}  // namespace

void LevelUpBaseDialog::growIn(const DisplayPtr& object, double scale, double delay,
                               std::function<void()> onDone) {
    if (!object)
        return;
    // Set at once, not by the tween, so the object stays invisible during the delay.
    object->setScale(0);
    const std::weak_ptr<LevelUpBaseDialog> weak = weakSelf<LevelUpBaseDialog>();
    MainJuggler::get().tween(object, GROW_TIME, {{"scale", scale}},
                             {.transition = std::string(Transitions::EASE_OUT_BACK),
                              .delay = delay,
                              .onComplete = [weak, onDone = std::move(onDone)] {
                                  if (auto self = weak.lock(); self && !self->isDisposed && onDone)
                                      onDone();
                              }});
}

void LevelUpBaseDialog::shrinkOut(const DisplayPtr& object, bool fade,
                                  std::function<void()> onDone) {
    // Without an object onDone is not called either, so a caller must not rely on it to go on.
    if (!object)
        return;
    // A growth still running would pull the same scale the other way.
    MainJuggler::get().removeTweens(object);
    platform::tween::Juggler::PropertyValues to{{"scale", 0.0}};
    if (fade)
        to.emplace_back("alpha", 0.0);
    const std::weak_ptr<LevelUpBaseDialog> weak = weakSelf<LevelUpBaseDialog>();
    MainJuggler::get().tween(object, GROW_TIME, std::move(to),
                             {.transition = std::string(Transitions::EASE_IN_BACK),
                              .onComplete = [weak, onDone = std::move(onDone)] {
                                  if (auto self = weak.lock(); self && !self->isDisposed && onDone)
                                      onDone();
                              }});
}

void LevelUpBaseDialog::slideIn(const DisplayPtr& object, double fromY,
                                std::function<void()> onDone) {
    if (!object)
        return;
    // The present y is the target, so the object must be placed before this call; fromY is only
    // where it starts.
    const double y = object->y();
    object->setY(fromY);
    object->setAlpha(0);
    const std::weak_ptr<LevelUpBaseDialog> weak = weakSelf<LevelUpBaseDialog>();
    MainJuggler::get().tween(object, SLIDE_TIME, {{"y", y}, {"alpha", 1.0}},
                             {.transition = std::string(Transitions::EASE_OUT),
                              .delay = SLIDE_DELAY,
                              .onComplete = [weak, onDone = std::move(onDone)] {
                                  if (auto self = weak.lock(); self && !self->isDisposed && onDone)
                                      onDone();
                              }});
}

void LevelUpBaseDialog::slideOut(const DisplayPtr& object, double toY) {
    if (!object)
        return;
    // An unfinished slideIn tweens the same y and alpha, so it has to go first.
    MainJuggler::get().removeTweens(object);
    MainJuggler::get().tween(object, SLIDE_TIME, {{"y", toY}, {"alpha", 0.0}});
}

std::shared_ptr<platform::display::TextField> LevelUpBaseDialog::addLine(const std::string& textId,
                                                                         double y, double size) {
    auto text = util::TextUtil::createTxt(0, 0, getText(textId), util::TextUtil::ZA_DOD_MAIN, size,
                                          "center", util::TextUtil::WHITE, LINE_MAX_WIDTH);
    // Without a panel the text is still returned, but unplaced and with no parent; the result can
    // also be null.
    if (!text || !_panel)
        return text;
    text->setPosition(_dWidth / 2.0, adapt(y));
    _panel->addChild(text);
    return text;
}

void LevelUpBaseDialog::centreButton(platform::display::DisplayObject& button, double x) {
    // The left edge lies at x minus pivot times scale, so this puts it half a width left of the
    // centre. For centre 500, pivot 40, scale 1 and width 200, x becomes 440 and the button spans
    // 400 to 600.
    button.setX(x + button.pivotX() * button.scaleX() - button.width() / 2);
}

std::shared_ptr<buttons::LargeButton> LevelUpBaseDialog::addCloseButton(const std::string& textId,
                                                                        int width, double y) {
    const double cx = _dWidth / 2.0;
    const std::weak_ptr<LevelUpBaseDialog> weak = weakSelf<LevelUpBaseDialog>();
    auto button = buttons::LargeButton::create(
        true, width, platform::display::Point{cx, adapt(y)}, getText(textId),
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed) {
                // Silenced before onClose, so the wings are not heard while the dialog leaves.
                self->stopWingsSound();
                self->onClose();
            }
        },
        true);
    centreButton(*button, cx);
    _panel->addChild(button);
    return button;
}

void LevelUpBaseDialog::finishBuilding() {
    adaptDialogSize();
    // adaptDialogSize sets y outright, so the lift has to come after it, and running the layout
    // again drops the lift. The show tween starts last, from the final place.
    _panel->setY(_panel->y() - adapt(PANEL_LIFT));
    tweenDialog();
}

void LevelUpBaseDialog::enterWithChest(const DisplayPtr& glow, const DisplayPtr& chest,
                                       const DisplayPtr& button, double fromY) {
    _isResponsive = false;
    growIn(glow, CHEST_GLOW_SCALE);
    growIn(chest, 1);
    const std::weak_ptr<LevelUpBaseDialog> weak = weakSelf<LevelUpBaseDialog>();
    // The end of the button's slide, 0.3 + 0.2 = 0.5 s after the start, is what calls
    // onDialogShowEnd. A null button would leave that call out.
    slideIn(button, fromY, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onDialogShowEnd();
    });
}

void LevelUpBaseDialog::stopTweens(std::initializer_list<DisplayPtr> objects) {
    // shared() can be null, unlike the get() used to start tweens; then there is nothing to stop.
    const auto clock = MainJuggler::shared();
    if (!clock)
        return;
    for (const auto& o : objects)
        if (o)
            clock->removeTweens(o);
}

// 4. The wings sound ------------------------------------------------------------------------------
LevelUpBaseDialog::GlowingChest LevelUpBaseDialog::addGlowingChest(const std::string& glowName,
                                                                   double y, double glowScale) {
    const auto& lib = libraryDefault();
    GlowingChest made{util::ImageUtil::createLoopPlayMovie(glowName, lib),
                      util::ImageUtil::createLoopPlayMovie("chest_idle_animation1", lib)};
    // The glow is added first so that it lies under the chest. Each movie also joins the juggler,
    // which advances its frames.
    for (const auto& m : {made.glow, made.chest}) {
        if (!m)
            continue;
        m->setPosition(_dWidth / 2.0, adapt(y));
        _panel->addChild(m);
        MainJuggler::get().add(m);
    }
    if (made.glow)
        made.glow->setScale(glowScale);
    // The label is awaited on the chest movie's first child, not on the movie itself. A child of
    // another type casts to null, which listenWings ignores.
    if (made.chest && made.chest->numChildren() > 0)
        listenWings(std::dynamic_pointer_cast<zentrope::display::Movie>(made.chest->getChildAt(0)));
    return made;
}

void LevelUpBaseDialog::listenWings(const std::shared_ptr<zentrope::display::Movie>& movie) {
    if (!movie || !movie->labelPassed())
        return;
    // Kept so that destroy() can take the listener off again; only the last movie passed in is
    // remembered.
    _wingsMovie = movie;
    const std::weak_ptr<LevelUpBaseDialog> weak = weakSelf<LevelUpBaseDialog>();
    movie->labelPassed()->addListener([weak](const orrinFramework::util::EventSender::Sender&,
                                             const orrinFramework::util::EventSender::Argument& a) {
        auto self = weak.lock();
        if (!self || self->isDisposed)
            return;
        // The pointer form of any_cast gives null for an argument that is not a string instead of
        // throwing. The label to match has the same text as the sound's name.
        if (const auto* label = std::any_cast<std::string>(&a);
            label && *label == sound::assets::LUWingsS)
            self->onWingsPassed();
    });
}

void LevelUpBaseDialog::onWingsPassed() {
    if (!_allowWingsSound)
        return;
    // The count runs from 1 to WINGS_EVERY and wraps, and the sound plays at 1. If WINGS_EVERY
    // were 3, passes 1, 4 and 7 would sound.
    ++_wingsSoundIteration;
    if (_wingsSoundIteration > WINGS_EVERY)
        _wingsSoundIteration = 1;
    if (_wingsSoundIteration == 1)
        if (const auto& sounds = app().snd)
            sounds->playSound(sound::assets::LUWingsS);
}

void LevelUpBaseDialog::stopWingsSound() {
    // Stopping the sound alone would not last: the movie goes on passing its label, and this flag
    // keeps onWingsPassed quiet.
    _allowWingsSound = false;
    if (const auto& sounds = app().snd)
        sounds->stopSound(sound::assets::LUWingsS);
}

// 5. Removal --------------------------------------------------------------------------------------
void LevelUpBaseDialog::removeLater() {
    // A pending call makes further requests do nothing, so the delay is not restarted and the
    // dialog is removed once.
    if (_removal || isDisposed)
        return;
    const std::weak_ptr<LevelUpBaseDialog> weak = weakSelf<LevelUpBaseDialog>();
    _removal = MainJuggler::get().delayCall(
        [weak] {
            auto self = weak.lock();
            if (!self || self->isDisposed)
                return;
            // Cleared before the removal, so a destroy() that follows does not try to take an
            // already fired call off the juggler.
            self->_removal.reset();
            self->removeNow();
        },
        REMOVAL_DELAY);
}

void LevelUpBaseDialog::removeNow() {
    // The qualified call goes straight to Dialog's version and bypasses overrides of onRemove in
    // derived dialogs.
    Dialog::onRemove();
}

// 6. Teardown -------------------------------------------------------------------------------------
void LevelUpBaseDialog::destroy() {
    if (isDisposed)
        return;
    // A removal still waiting is cancelled, as the dialog is already going.
    if (_removal) {
        if (const auto clock = MainJuggler::shared())
            clock->remove(_removal.get());
        _removal.reset();
    }
    // Closed before its art arrived: neither load callback would lower the blocker for a disposed
    // dialog, so it is done here.
    if (_waitsForArt) {
        _waitsForArt = false;
        LevelUpResources::cancelPending();
        lowerBlocker();
    }
    if (_wingsMovie) {
        if (const auto labels = _wingsMovie->labelPassed())  // gone with a disposed movie
            labels->removeAllListeners();
        _wingsMovie.reset();
    }
    ZentropeDialog::destroy();
    // Comes after the base teardown, because the dialog's display objects are drawn from this art
    // and must go first.
    LevelUpResources::dispose();
}

}  // namespace project::specialEvents::levelUp
