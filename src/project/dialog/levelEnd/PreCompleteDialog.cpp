/*
 * Plays the win splash and then hands the level on. The end of the movie, or a timer when the
 * library has no such movie, calls startDestroy, which fades the content; the end of that fade
 * calls onRemove. There a running pot event gets its element added to the engine, and otherwise
 * the bomb blast event goes out. Callbacks hold the dialog weakly and check isDisposed, so one
 * that fires late does nothing.
 */
#include "project/dialog/levelEnd/PreCompleteDialog.h"

#include <exception>

#include "Main.h"
#include "RandomUtil.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::dialog::levelEnd {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;
namespace snd = sound::assets;

void PreCompleteDialog::build() {
    playSound(snd::PinkLineS);
    createBlackBack();

    const double cx = Main::stageWidth / 2, cy = Main::stageHeight / 2;
    // The dialog owns the movie, so a strong pointer in the movie's listener would keep both alive
    // for good.
    const std::weak_ptr<PreCompleteDialog> weak = weakSelf<PreCompleteDialog>();
    const auto& library = app().gameLib;
    if (library && library->containsAnimation(MOVIE)) {
        _movie = library->createMovie(MOVIE);
        _movie->setTouchable(false);
        _movie->setPosition(cx, cy);
        content->addChild(_movie);
        _movie->completeEvent()->addListener([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->startDestroy();
        });
        _movie->playOnce();
        MainJuggler::get().add(_movie);
    } else {
        // Without the movie the splash keeps its length.
        addDelayedCall(MainJuggler::shared(), MOVIE_FALLBACK_TIME, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->startDestroy();
        });
    }

    // The id is the prefix with a drawn number behind it, so a draw of 7 gives the prefix followed
    // by 7.
    _greetingId = std::string(localization::Language::PRECOMPLETE_MESSAGE_PREFIX) +
                  std::to_string(RandomUtil::generateRandom(1, 11));
    const std::string text = getText(_greetingId);
    _greeting = platform::display::Sprite::create();
    _greeting->setTouchable(false);
    using util::TextUtil;
    // Two copies of the text make the relief, both centred on the sprite's own zero so that
    // scaling grows them from the middle. With an adapt factor of 1 and a text 160 high, the black
    // copy sits at 4 - 80 = -76 and the white one at -4 - 80 = -84. The white one is added last
    // and so covers the black.
    if (auto shadow = TextUtil::createTxt(0, 0, text, TextUtil::ZA_DOD_MAIN, GREETING_SIZE,
                                          "center", TextUtil::BLACK)) {
        shadow->setY(adapt(SHADOW_OFFSET) - shadow->height() / 2);
        _greeting->addChild(shadow);
    }
    if (auto front = TextUtil::createTxt(0, 0, text, TextUtil::ZA_DOD_MAIN, GREETING_SIZE, "center",
                                         TextUtil::WHITE)) {
        front->setY(-adapt(SHADOW_OFFSET) - front->height() / 2);
        _greeting->addChild(front);
    }
    _greeting->setPosition(cx, cy);
    _greeting->setScale(GREETING_START_SCALE);
    content->addChild(_greeting);
    MainJuggler::get().tween(_greeting, GREETING_TIME,
                             {{"scaleX", 1}, {"scaleY", 1}, {"y", cy - adapt(GREETING_RISE)}},
                             {.transition = std::string(Transitions::EASE_OUT_ELASTIC)});
}

void PreCompleteDialog::startDestroy() {
    // A second call while the fade runs must not start it again, or onRemove could hand the level
    // on twice.
    if (_closing || isDisposed)
        return;
    _closing = true;
    if (_movie)
        MainJuggler::get().remove(_movie.get());
    // Only tweens of the content itself are dropped; the greeting has its own tween, which may
    // still run during the fade.
    MainJuggler::get().removeTweens(content);
    const std::weak_ptr<PreCompleteDialog> weak = weakSelf<PreCompleteDialog>();
    MainJuggler::get().tween(content, TIME, {{"alpha", 0}},
                             {.transition = std::string(Transitions::EASE_IN_BACK),
                              .delay = DELAY,
                              .onComplete = [weak] {
                                  if (auto self = weak.lock(); self && !self->isDisposed)
                                      self->onRemove();
                              }});
}

void PreCompleteDialog::onRemove() {
    auto* level = loc();
    // A level that is gone or being taken down gets neither pot nor blast; the dialog still
    // finishes its own removal below.
    if (level && !level->isDisposed && !level->isDestroying) {
        std::shared_ptr<abstract::Controller> pot;
        if (specialEvents::pot::PotManager::isRunningOnLevel() && level->engine) {
            // A pot scene that cannot start must not keep the win from completing.
            try {
                pot = specialEvents::pot::PotManager::createPotElement();
            } catch (const std::exception& e) {
                platform::core::Log::error("PreCompleteDialog", e.what());
            }
        }
        // Just one of the two is started here. A null pot, whether no event runs, there is no
        // engine or the creation threw, falls through to the blast.
        if (pot)
            level->engine->addElement(std::move(pot));
        else if (level->allBombsExplodeEvent)
            level->allBombsExplodeEvent->dispatch();
    }
    Dialog::onRemove();
}

void PreCompleteDialog::destroy() {
    if (isDisposed)
        return;
    // The juggler must let go of the movie before it is disposed, or it would go on advancing it.
    if (_movie) {
        MainJuggler::get().remove(_movie.get());
        _movie->removeFromParent();
        _movie->dispose();
        _movie.reset();
    }
    if (_greeting) {
        MainJuggler::get().removeTweens(_greeting);
        _greeting->removeFromParent();
        _greeting->dispose();
        _greeting.reset();
    }
    // Destroyed in mid-fade, the content must not be tweened any further.
    if (content)
        MainJuggler::get().removeTweens(content);
    Dialog::destroy();
}

}  // namespace project::dialog::levelEnd
