/*
 * Plays a scene in which a panel slides in, shows the pot's count and a pig movie, waits and
 * slides out again. build() first settles and saves the win, then creates the display objects and
 * starts the clock; from there tween callbacks and delayed calls drive the phases SlidingIn,
 * Waiting, SlidingOut and Removed. _wasFull, fixed at the start, chooses the panel art, the text,
 * the movie and the waiting time. Callbacks that touch the scene hold it weakly and check
 * isDisposed, so it can be destroyed in any phase.
 */
#include "project/specialEvents/pot/DiamondsInPotDialog.h"

#include <stdexcept>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/managers/HintManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

namespace project::specialEvents::pot {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;
using util::TextUtil;

namespace {
// The panel's art is drawn at this width of the stage; wider or narrower stages scale it.
constexpr double DESIGN_STAGE_WIDTH = 2048;
// Layout on the panel (design units, from its top-left corner).
constexpr double PANEL_WIDTH = 900;
constexpr double PANEL_HEIGHT = 520;
constexpr double PIG_X = 450;
constexpr double PIG_Y = 370;  // the pig stands on this line
constexpr double PIG_SCALE = 1.8;
constexpr double COUNT_Y = 395;
constexpr double COUNT_SIZE = 76;
constexpr int COUNT_MAX_WIDTH = 280;

void playSound(std::string_view name) {
    if (const auto& snd = app::Application::instance().snd)
        snd->playSound(name);
}
}  // namespace

// build() runs after make_shared because it needs weakSelf(), and shared_from_this() does not work
// until a shared_ptr owns the object.
std::shared_ptr<DiamondsInPotDialog> DiamondsInPotDialog::create() {
    auto scene = std::make_shared<DiamondsInPotDialog>();
    scene->build();
    return scene;
}

DiamondsInPotDialog::~DiamondsInPotDialog() = default;

// Type 1 maps to movie 5 and types 2 to 5 map to the number one lower, so type 4 gives
// "pig_pot_boost3".
std::string DiamondsInPotDialog::boosterMovieName(std::int32_t type) {
    // The pig's movies are numbered in the shop's order, which starts with the bomb.
    switch (type) {
        case 1:
            return "pig_pot_boost5";
        case 2:
            return "pig_pot_boost1";
        case 3:
            return "pig_pot_boost2";
        case 4:
            return "pig_pot_boost3";
        case 5:
            return "pig_pot_boost4";
        default:
            throw std::logic_error(WRONG_BOOSTER_MESSAGE);
    }
}

std::weak_ptr<DiamondsInPotDialog> DiamondsInPotDialog::weakSelf() {
    return std::static_pointer_cast<DiamondsInPotDialog>(Controller::shared_from_this());
}

void DiamondsInPotDialog::build() {
    // Both values are read before winNextBooster() changes the pot. The win that fills the pot
    // therefore still plays the filling scene, and the panel can open with the old count.
    _wasFull = PotManager::isAllWon();
    const std::int32_t before = PotManager::totalBoostersWonCount();
    std::string boosterMovie;
    if (!_wasFull) {
        PotManager::winNextBooster();
        // The booster is saved before anything shows: a scene cut short keeps it.
        if (const auto& data = appData())
            data->write();
        // Checked before anything is built, so a failure leaves the level as it was.
        boosterMovie = boosterMovieName(PotManager::lastBoosterWon());
    }

    auto* level = loc();
    // The content goes into the level's game menu layer; without a level or its layers the parent
    // passed is null.
    createContent(level && level->layers ? level->layers->gameMenu : nullptr);
    if (level) {
        if (level->hintManager)
            level->hintManager->onPlayerTurn();
        level->potStartedShowing = true;
    }

    createBack();
    createPanel();
    if (_wasFull) {
        // The count is made before the pig, since showPig() looks for the text on the panel to
        // place the movie beneath it.
        showCount(getText("full_word"));
        showPig(PIG_LOOP, true);
    } else {
        showCount(std::to_string(before));
        showPig(boosterMovie, false);
        const auto weak = weakSelf();
        addDelayedCall(MainJuggler::shared(), SOUND_AT, [] { playSound(sound::assets::pot_1S); });
        // The total is read when the call fires, not when it is set up. At 2.5 s the panel has
        // been in place for 2 s, as the slide takes 0.5 s.
        addDelayedCall(MainJuggler::shared(), NEW_TOTAL_AT, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->showCount(std::to_string(PotManager::totalBoostersWonCount()));
        });
    }

    const auto weak = weakSelf();
    _phase = Phase::SlidingIn;
    // The tween moves the panel's centre, its pivot, to the middle of the stage; its end starts
    // the waiting time.
    MainJuggler::get().tween(
        _panel, SLIDE_TIME, {{"y", Main::stageHeight / 2}},
        {.transition = std::string(Transitions::EASE_OUT_BACK), .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->onSlideInEnd();
         }});
}

void DiamondsInPotDialog::createBack() {
    const auto& atlas = commonAtlas();
    auto texture = atlas ? atlas->getTexture("blackBack") : nullptr;
    // Without the atlas or the texture the scene runs with no dim back, which is why later code
    // tests _back before using it.
    if (!texture)
        return;
    _back = platform::display::Image::create(std::move(texture));
    _back->setWidth(Main::stageWidth);
    _back->setHeight(Main::stageHeight);
    _back->setTouchable(false);
    _back->setAlpha(0);
    content->addChild(_back);
    MainJuggler::get().tween(_back, BACK_FADE_TIME, {{"alpha", 1}});
}

void DiamondsInPotDialog::createPanel() {
    _panel = platform::display::Sprite::create();
    _panel->setTouchable(false);
    const auto& library = app().gameLib;
    const char* name = _wasFull ? PANEL_FULL : PANEL_FILLING;
    // A missing background movie leaves the panel empty but usable: the text and the pig are still
    // added to it.
    if (library && library->containsStaticMovie(name)) {
        _panelBack = util::ImageUtil::createStaticMovie(name, library);
        _panel->addChild(_panelBack);
    }
    // With the pivot at the centre, (450, 260) in design units, x and y place the middle of the
    // panel and the scale works around it.
    _panel->setPivotX(adaptSize(PANEL_WIDTH / 2));
    _panel->setPivotY(adaptSize(PANEL_HEIGHT / 2));
    _panel->setScale(Main::stageWidth / adaptSize(DESIGN_STAGE_WIDTH));
    _panel->setX(Main::stageWidth / 2);
    // At scale 1 the lower edge starts at -420 + 260 = -160, above the visible stage.
    _panel->setY(adaptSize(OFF_SCREEN_Y));
    content->addChild(_panel);
}

void DiamondsInPotDialog::showCount(const std::string& text) {
    // _wasFull decides here, not the text: for a pot that was full on entry shownCount() stays
    // empty while the field shows the word.
    _shownCount = _wasFull ? std::string() : text;
    // The text is replaced by a new field, not edited. The new one is added last and so lies over
    // the pig again when the total changes in mid-scene.
    if (_countTxt) {
        _countTxt->removeFromParent();
        _countTxt->dispose();
    }
    _countTxt = TextUtil::createTxt(static_cast<int>(PIG_X), static_cast<int>(COUNT_Y), text,
                                    TextUtil::ZA_DOD_MAIN, COUNT_SIZE, "center", TextUtil::WHITE,
                                    COUNT_MAX_WIDTH);
    if (_countTxt && _panel)
        _panel->addChild(_countTxt);
}

void DiamondsInPotDialog::showPig(const std::string& name, bool loop) {
    const auto& library = app().gameLib;
    if (_pig) {
        // The old movie leaves the juggler before it is disposed, so the clock does not go on
        // advancing it.
        MainJuggler::get().remove(_pig.get());
        _pig->removeFromParent();
        _pig->dispose();
        _pig.reset();
    }
    // The name is stored before the library is asked, so pigName() tells which movie was requested
    // even when none could be created.
    _pigName = name;
    if (!library || !library->containsAnimation(name))
        return;
    const auto weak = weakSelf();
    // A booster movie plays once and its end calls this method again for the endless loop, which
    // replaces it. The loop has no end callback, so the chain stops there.
    _pig = loop ? util::ImageUtil::createLoopPlayMovie(name, library)
                : util::ImageUtil::createOnePlayMovie(name, library, std::nullopt, false, [weak] {
                      if (auto self = weak.lock(); self && !self->isDisposed)
                          self->showPig(PIG_LOOP, true);
                  });
    _pig->setPosition(adaptSize(PIG_X), adaptSize(PIG_Y));
    _pig->setScale(PIG_SCALE);
    // Under the count, so the number stays readable over the pig.
    if (_countTxt && _countTxt->parent() == _panel.get())
        _panel->addChildAt(_pig, _panel->getChildIndex(_countTxt.get()));
    else
        _panel->addChild(_pig);
    // The movie advances only while it is in the juggler; destroy() and the next showPig() take it
    // out again.
    MainJuggler::get().add(_pig);
}

void DiamondsInPotDialog::onSlideInEnd() {
    _phase = Phase::Waiting;
    if (_wasFull)
        playSound(sound::assets::ReplaceFiguresS);
    const auto weak = weakSelf();
    // The wait counts from the end of the slide, so a filling scene starts to leave at 0.5 + 5 =
    // 5.5 s and is gone at 6 s.
    addDelayedCall(MainJuggler::shared(), _wasFull ? WAIT_FULL : WAIT_FILLING, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->slideOut();
    });
}

void DiamondsInPotDialog::slideOut() {
    _phase = Phase::SlidingOut;
    const auto weak = weakSelf();
    MainJuggler::get().tween(
        _panel, SLIDE_TIME, {{"y", adaptSize(OFF_SCREEN_Y)}},
        {.transition = std::string(Transitions::EASE_IN_BACK), .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->onSlideOutEnd();
         }});
    // The delay of 0.3 s plus the fade of 0.2 s equals the slide's 0.5 s, so the back is clear
    // just when the panel is out.
    if (_back)
        MainJuggler::get().tween(_back, BACK_FADE_TIME, {{"alpha", 0}}, {.delay = BACK_OUT_DELAY});
}

void DiamondsInPotDialog::onSlideOutEnd() {
    _phase = Phase::Removed;
    // Held: the level's listeners may drop the last other reference to this scene.
    const auto self = std::static_pointer_cast<DiamondsInPotDialog>(Controller::shared_from_this());
    // The event goes out before the teardown, while the scene is still whole; the reference held
    // above keeps the object valid through the two calls that follow.
    if (auto* level = loc(); level && level->allBombsExplodeEvent)
        level->allBombsExplodeEvent->dispatch();
    setShouldDestroy(true);
    destroy();
}

void DiamondsInPotDialog::destroy() {
    // A second call does nothing, so onSlideOutEnd() and an outside owner may both end the scene.
    if (isDisposed)
        return;
    auto& juggler = MainJuggler::get();
    // Tweens and the movie are taken off the shared juggler first, because the members that
    // identify them are cleared below.
    if (_panel)
        juggler.removeTweens(_panel);
    if (_back)
        juggler.removeTweens(_back);
    if (_pig) {
        juggler.remove(_pig.get());
        _pig.reset();
    }
    _countTxt.reset();
    _panelBack.reset();
    _panel.reset();
    _back.reset();
    _phase = Phase::Removed;
    View::destroy();
}

}  // namespace project::specialEvents::pot
