/*
 * Builds the title screen back to front in add(), keeps it moving and takes it apart in destroy().
 * Scene pieces go through addPiece(), which puts them on content, hands animated ones to the
 * shared MainJuggler and lists them in _scene, the list destroy() walks to undo both. Buttons,
 * snow, start dialogs and the pending-deletion flow follow once the scene stands. Callbacks that
 * outlive a call, the light's tween and the button taps, hold the screen weakly and check
 * isDisposed before acting. Both deletion flows live in fields that are emptied when the flow
 * completes or the screen goes.
 */
#include "project/screen/mainMenu/MainMenu.h"

#include <numbers>
#include <utility>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Mesh.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Animatable.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/common/accountDeletion/controllers/AccountDeletionFlowController.h"
#include "project/common/accountDeletion/controllers/AccountDeletionRestartFlowController.h"
#include "project/data/AppData.h"
#include "project/dialog/FacebookDialog.h"
#include "project/dialog/UpdatesDialog.h"
#include "project/dialog/settings/SettingsDialog.h"
#include "project/facebook/FbManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/mainMenu/LightRays.h"
#include "project/snow/SnowManager.h"
#include "project/sound/MusicManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/util/ButtonUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::screen::mainMenu {

using orrinFramework::motion::MainJuggler;
using platform::display::DisplayObject;

// Accepts null and returns null, so a caller can pass the result of a failed lookup straight in
// and test only what comes back. The order of calls is the drawing order, since each piece is
// added as the last child of content.
std::shared_ptr<DisplayObject> MainMenu::addPiece(std::shared_ptr<DisplayObject> piece, double x,
                                                  double y, double scale) {
    if (!piece)
        return nullptr;
    piece->setPosition(x, y);
    piece->setScale(scale);
    if (auto* movie = dynamic_cast<zentrope::display::Movie*>(piece.get()))
        movie->setTouchable(false);
    else
        piece->setTouchable(false);
    content->addChild(piece);
    // The juggler advances the piece's frames from here on. destroy() makes the same cast to take
    // it out again, so a piece added here must also be listed in _scene.
    if (auto animated = std::dynamic_pointer_cast<platform::tween::Animatable>(piece))
        MainJuggler::get().add(animated);
    _scene.push_back(piece);
    return piece;
}

void MainMenu::add() {
    Screen::add();
    const double w = Main::stageWidth;
    // Horizontal places are given for a stage 2048 wide and follow the real width: on a stage 1024
    // wide, share(1160) is 580. Vertical places go through adaptSize() instead.
    const auto share = [w](double n) { return w * n / 2048; };
    const auto& assets = app().assets;
    const auto atlas = assets ? assets->getTextureAtlas("menu") : nullptr;
    const auto& rm = app().resourceManager;
    const auto lib = rm ? rm->mainMenuAnimationLib : nullptr;

    // The background is stretched to the full stage in both directions, without keeping its
    // proportions. It bypasses addPiece(), so it is put into _scene by hand, first, to be disposed
    // with the others.
    if (atlas)
        if (auto texture = atlas->getTexture("bg3")) {
            auto back = platform::display::Image::create(std::move(texture));
            back->setWidth(w);
            back->setHeight(Main::stageHeight);
            back->setTouchable(false);
            content->addChild(back);
            _scene.push_back(back);
        }

    // Looks a symbol up among both the animations and the static movies before creating it. A null
    // library ends the test at once, and the null result passes through addPiece() unharmed.
    const auto movie = [&](const char* symbol) -> std::shared_ptr<DisplayObject> {
        if (!lib || !(lib->containsAnimation(symbol) || lib->containsStaticMovie(symbol)))
            return nullptr;  // a scene piece the library lacks is left out
        return lib->createDisplayObject(symbol);
    };
    _circleLightMovie = addPiece(movie("light_effect"), w / 2, adaptSize(400));
    // Over most of the window, so drawn where its rays are only.
    if (auto* light = dynamic_cast<platform::display::Mesh*>(_circleLightMovie.get()))
        LightRays::cutToRays(*light, LIGHT_RAYS);
    // turnLight() uses the movie without a test, so it may only start when the piece exists.
    if (_circleLightMovie)
        turnLight();
    addPiece(movie("lamps"), adaptSize(-22), adaptSize(-84));
    addPiece(movie("lamps"), share(1160), adaptSize(-74));
    addPiece(movie("flags"), share(394), adaptSize(-120));
    addPiece(movie("stars"), share(342), adaptSize(-68));
    addPiece(movie("santa"), share(1418), adaptSize(1364), 1.5);
    addPiece(movie("dear"), share(650), adaptSize(1366), 1.5);
    if (atlas)
        if (auto texture = atlas->getTexture("gameTitle")) {
            // Centred by its own width: a title 1000 wide on a stage 2048 wide starts at x 524.
            auto title = platform::display::Image::create(std::move(texture));
            addPiece(title, (w - title->width()) / 2, 0);
        }
    // Each sparkle starts at a random frame so that the four don't flash in step. The test for
    // more than two frames keeps the upper bound above the lower one: three frames give between(1,
    // 2), two would give between(1, 1).
    for (const auto& pos : BLICK_POS)
        if (auto blick = addPiece(movie("shine1"), share(pos.x), adaptSize(pos.y)))
            if (auto* m = dynamic_cast<zentrope::display::Movie*>(blick.get());
                m && m->numFrames() > 2)
                m->goTo(static_cast<std::int32_t>(
                    platform::core::Random::global().between(1, m->numFrames() - 1)));

    // The buttons come after the scene pieces and so lie above them. The snow is created later
    // still on the same content, and its flakes refuse touches, which leaves the buttons usable
    // beneath them.
    createButtons();

    _snowManager = snow::SnowManager::create(content, 60, 8);
    if (const auto& events = app().eventsManager)
        events->refreshData();
    if (const auto& music = app().mus)
        music->playLoop(sound::assets::MenuS);
    openStartDialogs();
    startRestartFlow();
}

// ---- account deletion -----------------------------------------------------------------------
void MainMenu::startRestartFlow() {
    using common::accountDeletion::controllers::AccountDeletionRestartFlowController;
    // Held here too: a flow with nothing to do completes (and is let go) inside start().
    const auto flow = AccountDeletionRestartFlowController::create();
    // Stored before start(), because endRestartFlow() finds the flow through this field. Stored
    // afterwards, a flow that completes inside start() would not be disposed by its own completion
    // and would stay here finished.
    _restartFlow = flow;
    flow->completed()->addListener(this, &MainMenu::endRestartFlow);
    flow->start();
}

void MainMenu::endRestartFlow() {
    // The field is emptied before dispose() runs, so a repeated or nested call finds null and does
    // nothing. That lets destroy() call this whether or not the flow has already completed.
    if (auto flow = std::exchange(_restartFlow, nullptr))
        flow->dispose();
}

void MainMenu::onDeleteAccount() {
    using common::accountDeletion::controllers::AccountDeletionFlowController;
    // A request already under way is disposed first, so the screen holds one deletion flow at a
    // time. The local pointer below keeps the new one alive through start(), even if its
    // completion clears the field meanwhile.
    endDeletionFlow();
    const auto flow = AccountDeletionFlowController::create();
    _deletionFlow = flow;
    flow->completed()->addListener(this, &MainMenu::endDeletionFlow);
    flow->start();
}

void MainMenu::endDeletionFlow() {
    if (auto flow = std::exchange(_deletionFlow, nullptr))
        flow->dispose();
}

void MainMenu::openStartDialogs() {
    if (dialog::UpdatesDialog::shouldBeShown()) {
        _updateDialog = dialog::Dialog::create<dialog::UpdatesDialog>();
        addDialog(_updateDialog);
    }
    const auto& data = appData();
    const auto& apple = app().appleSignIn;
    // A player signed in with Apple, or whose Facebook data was loaded before, is not invited and
    // the counter stands still for them.
    if (data && !data->isFacebookConnected && data->canShowFbDialog &&
        !(apple && apple->isSignedIn()) && !data->wasFbLoaded) {
        // From 3 the counter goes to 2 and 1 on two visits, and the third opens the invitation and
        // sets it back to 3. If the update notice is open on that third visit, the counter drops
        // to 0 instead and the invitation waits for the next visit without a notice.
        if (data->fbCounter <= 1 && !_updateDialog) {
            _fbDialog = dialog::Dialog::create<dialog::FacebookDialog>();
            addDialog(_fbDialog);
            data->fbCounter = FB_COUNTER_START;
        } else {
            data->fbCounter -= 1;
        }
        data->write();
    }
    // The flag records that the listener is registered: it prevents a second registration here and
    // tells onSettingsRemoved() whether there is one to take off.
    if (const auto& fb = app().fbManager; fb && !_listensToFb) {
        fb->facebookConnectedEvent->addListener(this, &MainMenu::onFacebookConnected);
        _listensToFb = true;
    }
}

void MainMenu::onFacebookConnected() {
    // The invitation goes at once, without its closing steps; once it has gone this does
    // nothing (the screen no longer listens to it).
    if (_fbDialog && !_fbDialog->isDisposed)
        _fbDialog->removeEvent->dispatch();
}

void MainMenu::turnLight() {
    // One full turn every 16 s, for as long as the screen lives.
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // Back to 0 before each turn. A full turn ends at 2 pi, which looks the same as 0, so the
    // picture doesn't jump and the angle doesn't grow from turn to turn.
    _circleLightMovie->setRotation(0);
    MainJuggler::get().tween(_circleLightMovie, LIGHT_TURN_SECONDS,
                             {{"rotation", 2 * std::numbers::pi}}, {.onComplete = [weak] {
                                 // The juggler holds this callback, so a strong pointer would keep
                                 // the screen alive by its own endless tween. Each completed turn
                                 // starts the next one, and a screen that is gone or disposed ends
                                 // the chain.
                                 auto self = std::static_pointer_cast<MainMenu>(weak.lock());
                                 if (self && !self->isDisposed && self->_circleLightMovie)
                                     self->turnLight();
                             }});
}

double MainMenu::bottomBanner() const {
    // The banner's height is divided by the vertical scale to get stage units, and the fraction is
    // cut off: a height of 100 at a scale of 0.75 gives 133. Without bottom ads nothing is
    // reserved.
    if (app().ads && app().ads->isBottomAds)
        return static_cast<int>(DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY);
    return 0;
}

void MainMenu::createButtons() {
    const std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // Turns a member function into a tap handler that locks the screen first, so a button that
    // outlives the screen calls nothing.
    const auto call = [weak](void (MainMenu::*member)()) {
        return [weak, member] {
            auto self = std::static_pointer_cast<MainMenu>(weak.lock());
            if (self && !self->isDisposed)
                ((*self).*member)();
        };
    };
    _settingsBtn =
        util::ButtonUtil::createButton("circleBtn", "icon_settings", platform::display::Point{0, 0},
                                       call(&MainMenu::onSettingsTouched));
    // Sits in the bottom right corner, raised by the banner and the iOS bottom offset together so
    // that neither covers it.
    _settingsBtn->setPosition(
        Main::stageWidth - adaptSize(100),
        Main::stageHeight - adaptSize(100) - bottomBanner() - Main::iOSBottomOffset());
    content->addChild(_settingsBtn);
    tweenLive(std::static_pointer_cast<DisplayObject>(_settingsBtn));

    const auto& assets = app().assets;
    const auto atlas = assets ? assets->getTextureAtlas("menu") : nullptr;
    // Without the region there is no play button and _playBtn stays null, which destroy() allows
    // for.
    if (atlas && atlas->hasRegion("gamePlayBtn")) {
        _playBtn = util::ButtonUtil::createButton("gamePlayBtn", "", platform::display::Point{0, 0},
                                                  call(&MainMenu::onPlayTouched), atlas);
        const double offset = Main::iOSBottomOffset();
        const double h = _playBtn->height();
        // Shrinks the button by a third of the bottom offset. A height of 300 with an offset of 60
        // becomes 280, a factor of about 0.93; a height of 0 keeps its scale instead of dividing
        // by zero.
        const double newH = h - offset / 3;
        _playBtn->setScale(_playBtn->scale() * (h > 0 ? newH / h : 1));
        // height() is read again here, after scaling. In the same example y is adaptSize(858) +
        // 140 - 30.
        _playBtn->setPosition(Main::stageWidth / 2,
                              adaptSize(858) + _playBtn->height() / 2 - offset / 2);
        content->addChild(_playBtn);
        tweenLive(std::static_pointer_cast<DisplayObject>(_playBtn));
    }
}

void MainMenu::onSettingsTouched() {
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::ClickS);
    // A window still held stops reporting its removal, since its late closing would otherwise run
    // onSettingsRemoved() and clear the field that by then holds the new window.
    if (_settingsDialog)
        _settingsDialog->removeEvent->removeListener(this, &MainMenu::onSettingsRemoved);
    _settingsDialog = dialog::Dialog::create<dialog::settings::SettingsDialog>();
    _settingsDialog->removeEvent->addListener(this, &MainMenu::onSettingsRemoved);
    _settingsDialog->deleteAccountEvent->addListener(this, &MainMenu::onDeleteAccount);
    addDialog(_settingsDialog);
}

// Closing the settings ends more than the window: a running deletion flow is disposed, the
// Facebook listener is taken off, and the references to both start dialogs are dropped.
void MainMenu::onSettingsRemoved() {
    if (_settingsDialog) {
        _settingsDialog->removeEvent->removeListener(this, &MainMenu::onSettingsRemoved);
        _settingsDialog->deleteAccountEvent->removeListener(this, &MainMenu::onDeleteAccount);
    }
    _settingsDialog.reset();
    endDeletionFlow();
    if (_listensToFb)
        if (const auto& fb = app().fbManager)
            fb->facebookConnectedEvent->removeListener(this, &MainMenu::onFacebookConnected);
    _listensToFb = false;
    _updateDialog.reset();
    _fbDialog.reset();
}

void MainMenu::onPlayTouched() {
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::ClickS);
    _playBtn->removeListener();  // a second tap does nothing
    // Comes last, so nothing of this screen is used once the change has been asked for.
    app().changeScreen(levelPack::LevelPack::create());
}

void MainMenu::destroy() {
    if (isDisposed)
        return;
    // Tweens are removed while the pointer is still held, as the juggler needs the object to find
    // them. The movie itself is also in _scene and is disposed in the loop below.
    if (_circleLightMovie)
        MainJuggler::get().removeTweens(_circleLightMovie);
    _circleLightMovie.reset();
    if (_settingsDialog) {
        _settingsDialog->removeEvent->removeListener(this, &MainMenu::onSettingsRemoved);
        _settingsDialog->deleteAccountEvent->removeListener(this, &MainMenu::onDeleteAccount);
    }
    _settingsDialog.reset();
    endDeletionFlow();
    endRestartFlow();
    for (const auto& piece : _scene) {
        // Out of the juggler before dispose(), so that it can't advance a disposed piece.
        if (auto animated = std::dynamic_pointer_cast<platform::tween::Animatable>(piece))
            MainJuggler::get().remove(animated.get());
        piece->removeFromParent();
        piece->dispose();
    }
    _scene.clear();
    // Walks the addresses of the fields, not copies, so that reset() empties the members
    // themselves.
    for (auto* button : {&_playBtn, &_settingsBtn})
        if (*button) {
            (*button)->destroy();
            button->reset();
        }
    Screen::destroy();
}

}  // namespace project::screen::mainMenu
