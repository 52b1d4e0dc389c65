/*
 * Supplies the parts from which the competition's dialogs are put together, and their shared
 * behaviour. The panel comes first, since the other pieces are measured from _dWidth and _dHeight
 * and added to _panel; finishBuilding() comes last, as it fits the panel to the screen, starts its
 * tween and makes the dialog close when the application is activated again. When the countdown
 * ends, onTimerExpired() puts a fixed text in the timer's place and switches off the question
 * signs. destroy() takes down the elements and the activation listener before the base class does
 * its part.
 */
#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"

#include <algorithm>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/display/Free.h"
#include "orrinFramework/display/SmartTextField.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/TileFactory.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionCollectElement.h"
#include "project/specialEvents/competition/CompetitionExitLevelBadge.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/competition/CompetitionLeagueDisplayElement.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

std::shared_ptr<screen::levelPack::LevelPack> CompetitionDialogCommonsBase::levelPack() {
    const auto& screens = app::Application::instance().screenManager;
    // The cast gives null when another kind of screen is showing, so callers must test the result.
    return screens ? std::dynamic_pointer_cast<screen::levelPack::LevelPack>(screens->currentScreen)
                   : nullptr;
}

std::shared_ptr<CompetitionManager> CompetitionDialogCommonsBase::competition() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->competitions : nullptr;
}

// Building -------------------------------------------------------------------------------------
void CompetitionDialogCommonsBase::createTitledPanel(int width, int height,
                                                     std::optional<double> backOpacity,
                                                     const std::string& art,
                                                     const std::string& title, int titleY,
                                                     int titleWidth) {
    // From here on _dWidth and _dHeight are adapted sizes cut to whole numbers. The title below
    // takes design units, hence width / 2 and not _dWidth / 2.
    _dWidth = static_cast<int>(adapt(width));
    _dHeight = static_cast<int>(adapt(height));
    createBlackBack(backOpacity);
    createZentropeDialog(art);
    if (auto text = project::util::TextUtil::createTextWithShadow(
            width / 2, titleY, title, project::util::TextUtil::ZA_DOD_MAIN, 78, "center",
            project::util::TextUtil::WHITE, project::util::TextUtil::BLACK, 0, 6, 1, 0.3,
            titleWidth))
        _panel->addChild(text);
}

void CompetitionDialogCommonsBase::addWrappedText(const std::string& text, double size, int width,
                                                  int height, double y) {
    if (auto field = project::util::TextUtil::newTextWithWordWrap(
            text, size, width, height, project::util::TextUtil::WHITE, "center")) {
        // The width comes in design units but y is already adapted, so just the width is
        // converted. An adapted width of 900 on a panel of 1000 gives x = 50.
        field->setPosition((_dWidth - adapt(width)) / 2, y);
        _panel->addChild(field);
    }
}

std::shared_ptr<buttons::TouchButton> CompetitionDialogCommonsBase::addPlayButton(
    int width, int y, std::function<void()> onTouch) {
    auto button =
        buttons::LargeButton::create(true, width, platform::display::Point{_dWidth / 2.0, adapt(y)},
                                     getText("play_on_for"), std::move(onTouch), true);
    // The position given at creation places the button's pivot; this shifts the button so that its
    // visible width is centred instead.
    centreOn(*button, _dWidth / 2.0);
    _panel->addChild(button);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(button));
    return button;
}

void CompetitionDialogCommonsBase::finishBuilding(bool fitLongPhones) {
    adaptDialogSize();
    // The order matters: adaptDialogSize() sets the scale outright, while adaptToLongPhones()
    // multiplies the one it finds. Swapped, a bottom banner would wipe out the long-phone scale.
    if (fitLongPhones)
        adaptToLongPhones();
    tweenDialog();
    closeOnForeground();
}

void CompetitionDialogCommonsBase::startNextLevel(bool skipNextQueued) {
    const auto& data = appData();
    // Without the save store this is 1, but the test below then fails and no level starts.
    const int next = data ? data->maxDoneLevel() + 1 : 1;
    auto map = levelPack();
    if (data && next <= data->maxLevelCount() && map) {
        // Dialogs still waiting for the map are dropped, because a level is about to start in its
        // place.
        map->dialogsQueue().clear();
        if (skipNextQueued)
            map->dialogsQueue().skipNext();
        map->startLevel(next);
    }
    // Reached in every case: after the last level, or when the map is not the current screen, the
    // button just closes the dialog.
    closeDialog();
}

// Fitting --------------------------------------------------------------------------------------
void CompetitionDialogCommonsBase::adaptDialogSize(double, double) {
    const auto& ads = app().ads;
    // Without a bottom banner the panel keeps the scale and position it already has.
    if (!_panel || !ads || !ads->isBottomAds)
        return;
    // Dividing by the stage scale turns the banner's height into stage units: 100 at a scale of 2
    // takes up 50.
    const double banner = DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY;
    const double room = Main::stageHeight - adapt(BANNER_SPARE) - banner;
    // The panel is shrunk but never enlarged: with room for 800, a height of 1000 gives 0.8 and a
    // height of 700 keeps 1. A height of 0 also keeps 1, which avoids the division.
    const double scale = _dHeight > 0 && room < _dHeight ? room / _dHeight : 1.0;
    _panel->setScale(scale);
    _panel->setX((Main::stageWidth - _dWidth * scale) / 2);
    // Centred in the space above the banner: a stage of 1200, a banner of 100 and a scaled height
    // of 800 give y = 150. BANNER_SPARE is not subtracted here, so it is shared between the gaps
    // above and below.
    _panel->setY((Main::stageHeight - banner - _dHeight * scale) / 2);
}

void CompetitionDialogCommonsBase::adaptToLongPhones() {
    if (!_panel || !orrinFramework::device::DeviceInfo::isPhoneLong)
        return;
    // The sizes are taken before the scale changes, so that half the difference can be added to
    // the position and the centre stays put: a width going from 1000 to 900 moves x by 50.
    const double wBefore = _dWidth * _panel->scaleX(), hBefore = _dHeight * _panel->scaleY();
    _panel->setScale(_panel->scaleX() * LONG_PHONE_SCALE);
    _panel->setX(_panel->x() + (wBefore - _dWidth * _panel->scaleX()) / 2);
    _panel->setY(_panel->y() + (hBefore - _dHeight * _panel->scaleY()) / 2);
}

// Shared pieces -----------------------------------------------------------------------------------
void CompetitionDialogCommonsBase::createCollectElement(int id, bool withButton,
                                                        std::function<void()> callback) {
    // The pointer is about to be overwritten, so an earlier element is destroyed first.
    if (_collectElement)
        _collectElement->destroy();
    _collectElement = CompetitionCollectElement::create(id, withButton, std::move(callback));
    // The tile is centred in the panel's right half and the league element in its left: on a width
    // of 1000 their centres are at 750 and 250.
    _collectElement->content->setPosition(_dWidth * 0.75, _dHeight * 0.5);
    _panel->addChild(_collectElement->content);
}

std::shared_ptr<zentrope::display::Movie> CompetitionDialogCommonsBase::createCharacter(
    const std::string& aniName, int xPos, int yPos) {
    const auto lib = libraryCommon();
    // A missing library or animation gives null. Otherwise the movie is positioned but not added
    // to the panel, which is left to the caller.
    if (!lib || !lib->containsAnimation(aniName))
        return nullptr;
    auto movie = drawAni(aniName, true, false, lib);
    movie->setPosition(adapt(xPos), adapt(yPos));
    return movie;
}

void CompetitionDialogCommonsBase::createLeagueElement(int rawY, bool isWithButton,
                                                       std::function<void()> callback) {
    if (_leagueDisplayElement)
        _leagueDisplayElement->destroy();
    _leagueDisplayElement = CompetitionLeagueDisplayElement::create();
    if (isWithButton)
        _leagueDisplayElement->createQuestionButton(std::move(callback));
    // Measured after the question button is added, so that the button counts towards the width.
    const double w = _leagueDisplayElement->content->width();
    // Placed by its left edge: on a panel of 1000, a width of 300 gives x = 100, while 600 would
    // give -50 and is held at 0.
    _leagueDisplayElement->content->setPosition(std::max(0.0, _dWidth * 0.25 - w / 2), adapt(rawY));
    _panel->addChild(_leagueDisplayElement->content);
}

// Countdown -----------------------------------------------------------------------------------
void CompetitionDialogCommonsBase::placeTimerBackground(const std::string& name) {
    // The earlier picture is freed first, because the same call also swaps the background when the
    // time runs out.
    _timerBackground = orrinFramework::display::free(_timerBackground);
    _timerBackgroundName = name;
    _timerBackground = createGraphics(name);
    if (!_timerBackground)
        return;
    _timerBackground->alignPivot();
    _timerBackground->setPosition(_dWidth / 2.0, 0);
    // Under everything else but the panel's own back, which would hide it.
    _panel->addChildAt(_timerBackground, _dialogBackMovie ? 1 : 0);
}

void CompetitionDialogCommonsBase::createTimer() {
    const auto c = competition();
    // No manager counts as 0 left and gets the picture of a finished event. A time below zero gets
    // the orange one at first, and the expiry check further down replaces it.
    const double left = c ? c->getTimeBeforeEnd() : 0;
    placeTimerBackground(left != 0 ? "part_dialog_orange_bg2" : "counter_dialog_comp_event_bg1");
    if (_eventTimer)
        _eventTimer->destroy();
    _eventTimer = general::TimerElement::create(
        TIMER_WIDTH, TIMER_SIZE, project::util::TextUtil::WHITE, getText("timer_end") + " ");
    _eventTimer->content->setPosition(_dWidth / 2.0, 0);
    _panel->addChild(_eventTimer->content);
    _eventTimer->StartTimer(left);
    // A time already below zero expires during the start, before this listener: check it too.
    const std::weak_ptr<CompetitionDialogCommonsBase> weak =
        weakSelf<CompetitionDialogCommonsBase>();
    if (_eventTimer->timerData() && _eventTimer->timerData()->isTimeExpired()) {
        onTimerExpired();
        return;
    }
    // The dialog owns the timer, so a strong pointer in its listener would keep both alive.
    _eventTimer->TimerExpiredEvent->addListener([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTimerExpired();
    });
}

void CompetitionDialogCommonsBase::onTimerExpired() {
    // Both the direct check in createTimer() and the timer's event can lead here; the flag lets
    // the change happen once.
    if (_timeOver)
        return;
    _timeOver = true;
    placeTimerBackground("counter_dialog_comp_event_bg1");
    if (auto text = project::util::TextUtil::createTxt(
            0, 0, getText("competition_time_over"), project::util::TextUtil::ZA_DOD_MAIN,
            TIMER_SIZE, "center", project::util::TextUtil::WHITE, TIME_OVER_WIDTH)) {
        // Centred on the panel's top edge, where the background picture has its middle.
        text->setPosition(_dWidth / 2.0, -text->height() / 2);
        _panel->addChild(text);
        _timeOverText = text;
    }
    // The pictures stay, but the signs go and the callbacks are emptied, here and on the league
    // element below, so a tap no longer opens anything once the time is over.
    for (auto* element : {_collectElement.get()}) {
        if (element) {
            element->removeQuestionMark();
            element->makeUntouchable();
        }
    }
    if (_leagueDisplayElement) {
        _leagueDisplayElement->removeQuestionMark();
        _leagueDisplayElement->makeUntouchable();
    }
    if (_eventTimer) {
        // This may be running inside the timer's own event. The member is cleared first, and the
        // local pointer keeps the timer alive until it has been taken down.
        auto timer = _eventTimer;
        _eventTimer.reset();
        timer->content->removeFromParent();
        timer->destroy();
    }
}

void CompetitionDialogCommonsBase::centreOn(platform::display::DisplayObject& button, double x) {
    // The left edge lies pivotX * scaleX before the button's x and has to end up half a width
    // before the wanted centre. For a centre of 500 and a width of 200, a pivot of 0 gives 400,
    // and a pivot of 50 at scale 2 gives 500.
    button.setX(x + button.pivotX() * button.scaleX() - button.width() / 2);
}

// Exit warnings
// ------------------------------------------------------------------------------------
void CompetitionDialogCommonsBase::createExitWarning(int textHeight) {
    // Unlike createTitledPanel(), this does not set _dWidth and _dHeight itself, although the
    // badge and the text are placed by them.
    createBlackBack();
    createZentropeDialog("competition_dialog_bg7");
    const auto c = competition();
    const auto* level = loc();
    _exitBadge = CompetitionExitLevelBadge::create();
    _exitBadge->setTile(location::TileFactory::getTileStrByNum(c ? c->getElementId() : 0));
    // Outside a level, or in one without a competition controller, the badge shows 0.
    _exitBadge->setCount(
        level && level->competitionController ? level->competitionController->currentCount() : 0);
    _exitBadge->content->setPosition(_dWidth / 2.0, 0);
    _panel->addChild(_exitBadge->content);
    addWrappedText(getText("exit_event_level"), 52, 900, textHeight,
                   (_dHeight - adapt(textHeight)) / 2);
}

// Queue and lifecycle ---------------------------------------------------------------------------
void CompetitionDialogCommonsBase::skipNextDialog() {
    if (auto map = levelPack())
        map->dialogsQueue().skipNext();
}

void CompetitionDialogCommonsBase::closeOnForeground() {
    const auto& activated = app().onActivatedEvent;
    // One subscription is enough: a second would overwrite the saved handle, and destroy() could
    // no longer remove the first.
    if (!activated || _foregroundListener)
        return;
    const std::weak_ptr<CompetitionDialogCommonsBase> weak =
        weakSelf<CompetitionDialogCommonsBase>();
    _foregroundListener = activated->addListener([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->closeDialog();
    });
}

void CompetitionDialogCommonsBase::destroy() {
    if (isDisposed)
        return;
    if (_collectElement) {
        _collectElement->destroy();
        _collectElement.reset();
    }
    if (_leagueDisplayElement) {
        _leagueDisplayElement->destroy();
        _leagueDisplayElement.reset();
    }
    // The event belongs to the application and can outlive the dialog, so the listener is taken
    // off by its saved handle.
    if (_foregroundListener) {
        if (const auto& activated = app().onActivatedEvent)
            activated->removeListener(*_foregroundListener);
        _foregroundListener.reset();
    }
    // Already null if the countdown ran out, since onTimerExpired() destroys the timer itself.
    if (_eventTimer) {
        _eventTimer->destroy();
        _eventTimer.reset();
    }
    if (_exitBadge) {
        _exitBadge->destroy();
        _exitBadge.reset();
    }
    _timerBackground.reset();
    _timeOverText.reset();
    LeaderBoardsBaseDialog::destroy();
}

}  // namespace project::specialEvents::competition
