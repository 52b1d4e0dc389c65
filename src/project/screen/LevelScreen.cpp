/*
 * Hosts one level and ties its run to the dialogs shown over it. add() creates the shared
 * GameLocation and hooks its events; each handler picks a dialog kind, and open() has the
 * LevelScreenDialogs table build the window and passes it to addDialog(). Closing a window comes
 * back through onRemoveDialog(), which decides by kind whether the clock and the engine run again.
 * The level itself is not stored here: methods look up GameLocation::instance() when they need it
 * and cope with finding none.
 */
#include "project/screen/LevelScreen.h"

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/snow/SnowManager.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundAssets.h"
#include "project/util/LogHelper.h"

namespace project::screen {

using location::GameLocation;
using Kind = LevelScreenDialogs::Kind;

LevelScreen::LevelScreen() : Screen(NAME) {
    if (const auto& log = app().logHelper; log && appData())
        log->lastPlayedLevel = appData()->levelNum;
}

std::string LevelScreen::backgroundTextureName() {
    const auto& data = app::Application::instance().data;
    // The name is recorded on each read, whether or not a texture is found for it. Level 7 is 3 *
    // 2 + 1 and gives "back2"; without save data the number is taken as 1, which gives "back2" as
    // well.
    backgroundTextureNameLastUsed =
        preloader::ResourceManager::backgroundForLevel(data ? data->levelNum : 1);
    return backgroundTextureNameLastUsed;
}

void LevelScreen::createBackGround() {
    const auto& assets = app().assets;
    auto texture = assets ? assets->getTexture(backgroundTextureName()) : nullptr;
    if (!texture || !content)
        return;
    auto back = platform::display::Image::create(std::move(texture));
    back->setWidth(Main::stageWidth);
    back->setHeight(Main::stageHeight);
    content->addChild(back);
}

void LevelScreen::add() {
    Screen::add();
    createBackGround();
    GameLocation::createInstance();
    GameLocation::instance()->create();
    // Listening starts after create(), so events raised while the level is being built do not
    // reach this screen. That a level is missing is therefore read from a flag.
    listenToLocation(true);
    if (auto* created = GameLocation::instance(); created && created->levelMissing)
        onLevelMissing();
    auto* level = GameLocation::instance();
    _snowManager = snow::SnowManager::create(
        level && level->layers ? level->layers->background : content, 20, 5);
    if (const auto& music = app().mus)
        music->playLoop(sound::assets::GamePlayS);
}

void LevelScreen::listenToLocation(bool listen) {
    auto* level = GameLocation::instance();
    if (!level)
        return;
    // One routine both adds and removes, so the two sets of listeners cannot drift apart. The
    // member is a generic parameter because onShop() takes arguments and the other handlers take
    // none.
    const auto hook = [listen, this](const std::shared_ptr<orrinFramework::util::EventSender>& e,
                                     auto member) {
        if (!e)
            return;
        if (listen)
            e->addListener(this, member);
        else
            e->removeListener(this, member);
    };
    hook(level->preCompletedEvent, &LevelScreen::onPreCompleted);
    hook(level->completedEvent, &LevelScreen::onCompleted);
    hook(level->defeatEvent, &LevelScreen::onDefeat);
    hook(level->preDefeatedEvent, &LevelScreen::onPreDefeated);
    hook(level->pauseEvent, &LevelScreen::onPause);
    hook(level->helperTipEvent, &LevelScreen::onHelperTip);
    hook(level->shopEvent, &LevelScreen::onShop);
}

// A level that no level file gives: say so, then back to the map.
void LevelScreen::onLevelMissing() {
    const auto& data = appData();
    platform::core::Log::error(
        "LevelScreen", "level " + std::to_string(data ? data->levelNum : 0) +
                           " has no record in the level files; back to the map");
    auto message = dialog::Dialog::create<dialog::InfoDialog>("level_num", "level_unavailable");
    // The message may outlive the screen, hence the weak pointer: once the screen is gone or
    // disposed, closing the message changes no screen.
    std::weak_ptr<Controller> self = weak_from_this();
    message->removeEvent->addListener([self] {
        auto screen = self.lock();
        if (!screen || screen->isDisposed)
            return;
        app().changeScreen(levelPack::LevelPack::create(levelPack::LevelPackInitData::create()));
    });
    addDialog(message);
}

// Pausing ----------------------------------------------------------------------------------------
void LevelScreen::pauseLevel() {
    // GameLocation is one shared instance, which may belong to the next level once this screen is
    // disposed.
    auto* level = isDisposed ? nullptr : GameLocation::instance();
    if (!level)
        return;
    if (level->levelClock)
        orrinFramework::motion::MainJuggler::get().remove(level->levelClock.get());
    level->isPaused = true;
    if (level->engine)
        level->engine->stop();
}

// Clears the flag and puts the clock back but leaves the engine stopped; onRemoveDialog() starts
// the engine in a step of its own.
void LevelScreen::resumeLevel() {
    auto* level = isDisposed ? nullptr : GameLocation::instance();
    if (!level)
        return;
    level->isPaused = false;
    if (level->levelClock)
        orrinFramework::motion::MainJuggler::get().add(level->levelClock);
}

// Location events --------------------------------------------------------------------------------
void LevelScreen::open(Kind kind, int shopTab) {
    if (isDisposed)
        return;
    const auto& dialogs = LevelScreenDialogs::current();
    if (!dialogs.make)
        return;
    if (auto dialog = dialogs.make(kind, shopTab))
        addDialog(dialog);
}

void LevelScreen::onPreCompleted() {
    // In game state 1 there is no pre-complete window: completedEvent is raised at once, and
    // through it onCompleted() opens EventComplete.
    if (LevelScreenDialogs::current().gameState() == 1) {
        if (auto* level = GameLocation::instance(); level && level->completedEvent)
            level->completedEvent->dispatch();
        return;
    }
    open(Kind::PreComplete);
}

void LevelScreen::onCompleted() {
    if (auto* level = GameLocation::instance(); level && level->engine)
        level->engine->stop();
    open(LevelScreenDialogs::current().gameState() == 1 ? Kind::EventComplete : Kind::Complete);
}

void LevelScreen::onDefeat() {
    open(LevelScreenDialogs::current().gameState() == 1 ? Kind::SantaQuestDefeat : Kind::Defeat);
}

void LevelScreen::onPreDefeated() {
    open(Kind::PreDefeat);
}

void LevelScreen::onPause() {
    pauseLevel();
    // The level is paused in either case, but once one of these outcome flags is set no pause
    // window opens over the end of the level.
    auto* level = GameLocation::instance();
    if (level && (level->isCompleted || level->isDefeated || level->isPreDefeated))
        return;
    open(Kind::Pause);
}

void LevelScreen::onHelperTip() {
    pauseLevel();
    open(Kind::HelperTip);
}

void LevelScreen::onShop(const orrinFramework::util::EventSender::Sender&,
                         const orrinFramework::util::EventSender::Argument& argument) {
    pauseLevel();
    int tab = 0;
    // any_cast matches the exact type only, so an empty argument or another type, such as a long,
    // leaves tab 0. The second cast matters only where std::int32_t is not int.
    if (const auto* t = std::any_cast<int>(&argument))
        tab = *t;
    else if (const auto* t32 = std::any_cast<std::int32_t>(&argument))
        tab = *t32;
    open(Kind::Shop, tab);
}

// Dialogs ----------------------------------------------------------------------------------------
void LevelScreen::addDialog(const std::shared_ptr<dialog::Dialog>& dialog) {
    if (!dialog)
        return;
    const auto& dialogs = LevelScreenDialogs::current();
    const Kind kind = dialogs.kindOf ? dialogs.kindOf(*dialog) : Kind::Other;
    const bool isInfo = dynamic_cast<const dialog::InfoDialog*>(dialog.get()) != nullptr;
    // For Pause, HelperTip and Shop the event handlers pause the level before open(). No handler
    // does so for these two, so it happens here.
    if (isInfo || kind == Kind::TimeConfirm)
        pauseLevel();  // does nothing once the level is gone
    if (isInfo)
        _isInfoDialog = true;
    Screen::addDialog(dialog);
}

void LevelScreen::onRemoveDialog(const std::shared_ptr<dialog::Dialog>& dialog) {
    if (!dialog)
        return;
    const auto& dialogs = LevelScreenDialogs::current();
    const Kind kind = dialogs.kindOf ? dialogs.kindOf(*dialog) : Kind::Other;
    const bool isInfo = dynamic_cast<const dialog::InfoDialog*>(dialog.get()) != nullptr;
    // While the pause window stays open (a confirmation over it answered "no"), the level stays
    // stopped: its countdown must not run behind the pause window.
    bool pauseStaysOpen = false;
    for (const auto& open : this->dialogs)
        if (open != dialog && dialogs.kindOf && dialogs.kindOf(*open) == Kind::Pause)
            pauseStaysOpen = true;
    // Closing a Batch window restarts nothing here, nor does closing a shop while an info dialog
    // is up: the level stays stopped until the info dialog's own removal. In the remaining cases
    // the engine starts unless a pause window is still open, and the clock returns here only for
    // the four kinds whose opening paused the level.
    if (!(kind == Kind::Batch || (kind == Kind::Shop && _isInfoDialog))) {
        if (kind == Kind::Pause || kind == Kind::HelperTip || kind == Kind::Shop ||
            kind == Kind::TimeConfirm)
            resumeLevel();
        if (auto* level = isDisposed ? nullptr : GameLocation::instance();
            level && level->engine && !pauseStaysOpen)
            level->engine->start();
    }
    if (isInfo) {
        _isInfoDialog = false;
        resumeLevel();
    }
    Screen::onRemoveDialog(dialog);
}

// Frame and teardown -----------------------------------------------------------------------------
void LevelScreen::step() {
    if (auto* level = GameLocation::instance(); level && level->engine)
        level->engine->step();
    Screen::step();
}

void LevelScreen::destroy() {
    if (isDisposed)
        return;
    // Listeners come off while the instance still exists: listenToLocation() finds the events
    // through it and would do nothing after destroyInstance(). The guard above keeps a repeated
    // call from destroying a later level's instance.
    listenToLocation(false);
    Screen::destroy();
    GameLocation::destroyInstance();
}

}  // namespace project::screen
