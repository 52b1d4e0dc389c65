/*
 * Runs the leaderboard dialog, from queueing it on the level map to opening whatever follows it.
 * The constructor sorts the rows and puts the player's own back at the place last shown; create()
 * builds the scrolling list and later starts the climb to the new place. The rows share the list
 * through static fields of CompetitionPlayerScoreView, which have to be set before the first row
 * is made. A tap that leads elsewhere only notes its goal in _next and closes, and onRemove()
 * opens that dialog. The freeze lasts from the end of the fade-in until closing starts.
 */
#include "project/specialEvents/competition/CompetitionMainDialog.h"

#include <algorithm>

#include "RandomUtil.h"
#include "orrinFramework/display/ExtendedScrollContainer.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/CivilDate.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "platform/ui/ScrollEvents.h"
#include "platform/ui/ScrollPolicy.h"
#include "project/app/Application.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionCollectElement.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/competition/CompetitionLeagueDisplayElement.h"
#include "project/specialEvents/competition/CompetitionLeaguesDialog.h"
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"
#include "project/specialEvents/competition/CompetitionPlayerScoreView.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

using orrinFramework::motion::MainJuggler;
using ScoreView = CompetitionPlayerScoreView;

namespace {
constexpr int TITLE_Y = 62;
constexpr int LEAGUE_Y = 150;
constexpr int TARGET_X = 240;
constexpr int TARGET_Y = 580;
constexpr int MASCOT_X = 240;
constexpr int MASCOT_Y = 900;

// Noon UTC of the day.
std::int64_t dateMs(int year, int month, int day) {
    // Twelve hours are 43,200,000 ms on top of the day's start, so two neighbouring dates lie
    // 86,400,000 ms apart.
    return platform::core::CivilDate::daysFromCivil(year, unsigned(month), unsigned(day)) *
               platform::core::CivilDate::MS_PER_DAY +
           12 * 3'600'000;
}
}  // namespace

// Opening --------------------------------------------------------------------------------------
bool CompetitionMainDialog::show() {
    const auto map = levelPack();
    const auto c = competition();
    if (!map || !c)
        return false;
    const auto& rows = c->lastStateOfLeaders();
    // False tells the caller that nothing was queued: there are no rows to show, or the map
    // already has this dialog.
    if (!rows || rows->empty() || map->isHaveDialogByClass<CompetitionMainDialog>())
        return false;
    map->addDialogQueueByClass<CompetitionMainDialog>(true, *rows);
    return true;
}

CompetitionMainDialog::Rows CompetitionMainDialog::generateTestData() {
    Rows rows;
    // The named rows below overwrite indexes up to 20, so at least 21 rows are needed here.
    for (int i = 0; i < 100; ++i) {
        auto row = std::make_shared<data::CompetitionPlayerData>();
        row->name = std::to_string(RandomUtil::generateRandom(-5, 5)) + "Name" +
                    std::to_string(RandomUtil::generateRandom(-5, 5));
        row->playerName = row->name;
        row->score = RandomUtil::generateRandom(100, 50000);
        row->collected = row->score;
        rows.push_back(row);
    }
    struct Named {
        int index;
        const char* name;
        int year, month, day;
        bool isYou;
    };
    // All four get the score 9000, so score alone cannot order them. "AI MIDDLE" and "YOU" also
    // share their date, which makes them tie on both.
    for (const auto& n :
         {Named{10, "AI MIDDLE", 2020, 11, 5, false}, Named{15, "AI EARLIEST", 2020, 11, 4, false},
          Named{19, "AI LATEST", 2020, 12, 1, false}, Named{20, "YOU", 2020, 11, 5, true}}) {
        auto& row = rows[static_cast<std::size_t>(n.index)];
        row->name = n.name;
        row->playerName = n.name;
        row->score = 9000;
        row->collected = 9000;
        row->dateOfScore = dateMs(n.year, n.month, n.day);
        row->isYou = n.isYou;
    }
    return rows;
}

// The order matters: places follow array positions, so sorting comes first, and the player's row
// is moved back only after its true place is set. Without progress data the previous place is
// passed as 0. Copying the vector copies pointers, so the row objects are shared with the caller.
CompetitionMainDialog::CompetitionMainDialog(const Rows& playersData) {
    _playersData = playersData;
    data::CompetitionPlayerData::sortRows(_playersData);
    data::CompetitionPlayerData::setPlacesByArrayPosition(_playersData);
    const auto c = competition();
    const auto progress = c ? c->progressData() : nullptr;
    data::CompetitionPlayerData::changeYouRowToPrevious(_playersData,
                                                        progress ? progress->currentPlaceShown : 0);
}

// Building -------------------------------------------------------------------------------------
void CompetitionMainDialog::create() {
    const auto c = competition();
    const bool ended = c && c->isEventEnded();
    createTitledPanel(WIDTH, HEIGHT, 1.0, "competition_dialog_bg2",
                      getText("competition_welcom_title"), TITLE_Y, TITLE_WIDTH);
    createTimer();

    // The list, handed to the rows' shared state before any row is made.
    _list = orrinFramework::display::ExtendedScrollContainer::create(adapt(LIST_WIDTH),
                                                                     adapt(LIST_HEIGHT));
    _list->setPosition(adapt(LIST_X), adapt(LIST_Y));
    _list->setHasElasticEdges(true);
    _list->setElasticity(LIST_ELASTICITY);
    _list->setHorizontalScrollPolicy(platform::ui::ScrollPolicy::Off);
    _list->minScrollPositionOffsetY = adapt(SCROLL_Y_OFFSET);
    _panel->addChild(_list);
    // Clears what an earlier dialog may have left before this list is put in; rows created further
    // down rely on these fields.
    ScoreView::destroyStatics();
    ScoreView::scroll = _list;
    ScoreView::scrollParent = _panel;
    // The rows take the raw offset, while the list was given the adapted one above.
    ScoreView::scrollOffsetYRaw = SCROLL_Y_OFFSET;
    // The handle is kept because destroy() needs it to take the listener off. The handler captures
    // nothing and reaches the rows through the shared state.
    _scrollListener =
        _list->addEventListener(platform::ui::ScrollEvents::SCROLL,
                                [](platform::display::Event&) { ScoreView::onScrollChanged(); });

    // Stays -1 when no row is the player's, and then the list is not centred on anyone.
    int ownIndex = -1;
    for (std::size_t i = 0; i < _playersData.size(); ++i) {
        auto view = ScoreView::create();
        view->content->setX(adapt(SCROLL_BORDER_RAW));
        view->applyData(_playersData[i]);
        view->setRow(static_cast<int>(i));
        _list->content()->addChild(view->content);
        // Has to follow addChild(), as the row has no parent in the list before that.
        view->saveDefaultParent();
        _playerPanels.push_back(view);
        if (_playersData[i]->isYou)
            ownIndex = static_cast<int>(i);
    }
    const int rows = static_cast<int>(_playersData.size());
    // Each row short of SHORT_LIST_ROWS adds one MISSING_ROW_ROOM: two rows short gives twice that
    // room.
    if (rows < SHORT_LIST_ROWS)
        ScoreView::extraRoomRaw = MISSING_ROW_ROOM * (SHORT_LIST_ROWS - rows);
    _list->maxScrollPositionOffsetY = adapt(ScoreView::extraRoomRaw);
    // The new offset is worked into the scroll range at once, so that the centring below uses the
    // current limits.
    _list->invalidateScrollRange();
    _list->validate();
    ScoreView::afterElementsCreated();

    const std::weak_ptr<CompetitionMainDialog> weak = weakSelf<CompetitionMainDialog>();
    // The wait lets the player see the old place before the row climbs. The dialog may be gone by
    // then, hence the weak pointer.
    MainJuggler::get().delayCall(
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                ScoreView::moveYouPanelToNewPlace();
        },
        CLIMB_DELAY);
    // Applies only to a player far enough down; for the first rows the list stays at its top.
    if (ownIndex > CENTRE_FROM_INDEX)
        ScoreView::centerScrollToRow(ownIndex);
    // Called by hand, because the rows need their first update even if no scroll event has come.
    ScoreView::onScrollChanged();

    createCollectElement(c ? c->getElementId() : 1, !ended, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTargetTouched();
    });
    _collectElement->content->setScale(TARGET_SCALE);
    _collectElement->content->setPosition(adapt(TARGET_X), adapt(TARGET_Y));
    createCharacter("snail_animation_idle1", MASCOT_X, MASCOT_Y);
    createLeagueElement(LEAGUE_Y, !ended, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onLeagueTouched();
    });
    // Over the list, between the title and the list's top.
    _leagueDisplayElement->content->setX(adapt(LIST_X + LIST_WIDTH / 2.0) -
                                         _leagueDisplayElement->content->width() / 2);
    createCloseButton([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onCloseTouched();
    });

    adaptDialogSize();
    adaptToLongPhones();
    tweenDialog();
    if (c) {
        // Showing the list answers both requests, so neither should bring it up again.
        c->needToShowLeadersBySession = false;
        c->needToShowLeadersByPlace = false;
    }
    closeOnForeground();
}

void CompetitionMainDialog::tweenDialog() {
    // The tap handlers test this flag, so close, target and league taps do nothing while the
    // dialog fades in.
    _isResponsive = false;
    // Hidden at once rather than when the tween starts, or the dialog would be seen during
    // FADE_IN_DELAY.
    content->setAlpha(0);
    const std::weak_ptr<CompetitionMainDialog> weak = weakSelf<CompetitionMainDialog>();
    MainJuggler::get().tween(
        content, FADE_TIME, {{"alpha", 1.0}},
        {.transition = std::string(platform::tween::Transitions::EASE_OUT_BACK),
         .delay = FADE_IN_DELAY,
         .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->onDialogShowEnd();
         }});
}

void CompetitionMainDialog::onDialogShowEnd() {
    CompetitionDialogCommonsBase::onDialogShowEnd();
    // _frozen pairs each freezeAll() with one unfreezeAll(), even if this end is reported twice.
    if (!_frozen) {
        _frozen = true;
        CompetitionFreezeController::freezeAll();
    }
}

void CompetitionMainDialog::unfreeze() {
    // Reached from both startDestroy() and destroy(). The second call does nothing, and neither
    // does one made before the fade-in ended, as no freeze was taken.
    if (!_frozen)
        return;
    _frozen = false;
    CompetitionFreezeController::unfreezeAll();
}

// Taps -----------------------------------------------------------------------------------------
void CompetitionMainDialog::leadTo(Next next) {
    // The queue is told to hold back and the goal is noted before closing, because onRemove()
    // reads _next.
    skipNextDialog();
    _next = next;
    closeDialog();
}

void CompetitionMainDialog::onCloseTouched() {
    if (!_isResponsive || isDisposed)
        return;
    const auto c = competition();
    // While the event runs, the button simply closes. Once it has ended, a due prize comes first,
    // and only without one is the iteration finished here.
    if (c && c->isEventEnded()) {
        if (c->isNeedToShowPrizeDialog()) {
            // Without a prize dialog to open the iteration stays pending, prize and all.
            if (CompetitionManager::openPrizeDialog)
                leadTo(Next::Prize);
            else
                closeDialog();
            // Leaves before finishCurrentIteration(), which must not run while a prize is still
            // due.
            return;
        }
        c->finishCurrentIteration();
    }
    closeDialog();
}

void CompetitionMainDialog::onTargetTouched() {
    // The question sign marks the target as tappable; without it the tap is ignored.
    if (!_isResponsive || isDisposed || !_collectElement || !_collectElement->questionMark())
        return;
    leadTo(Next::Multipliers);
}

void CompetitionMainDialog::onLeagueTouched() {
    if (!_isResponsive || isDisposed || !_leagueDisplayElement ||
        !_leagueDisplayElement->questionMark())
        return;
    leadTo(Next::Leagues);
}

// Closing --------------------------------------------------------------------------------------
void CompetitionMainDialog::startDestroy() {
    // Given back as closing begins; the call in destroy() covers a dialog taken down without
    // passing through here.
    unfreeze();
    CompetitionDialogCommonsBase::startDestroy();
}

void CompetitionMainDialog::onRemove() {
    // Copied and reset before the base class runs, so the goal is used once and is not read from
    // the dialog afterwards.
    const Next next = _next;
    _next = Next::None;
    CompetitionDialogCommonsBase::onRemove();
    const auto& screens = app::Application::instance().screenManager;
    // Looked up after the removal. If there is no live screen, the multipliers and leagues dialogs
    // are not opened.
    const auto screen = screens ? screens->currentScreen : nullptr;
    switch (next) {
        case Next::Prize:
            if (const auto c = competition())
                c->showPrizeDialog();
            break;
        case Next::Multipliers:
            if (screen && !screen->isDisposed)
                screen->addDialog(dialog::Dialog::create<CompetitionMultipliersDialog>());
            break;
        case Next::Leagues:
            // Does not add a second leagues dialog to a screen that already has one.
            if (screen && !screen->isDisposed &&
                !screen->isHaveDialogByClass<CompetitionLeaguesDialog>())
                screen->addDialog(dialog::Dialog::create<CompetitionLeaguesDialog>());
            break;
        case Next::None:
            break;
    }
}

void CompetitionMainDialog::destroy() {
    if (isDisposed)
        return;
    unfreeze();
    // Done while the list still exists, so that no scroll event reaches rows that are being
    // destroyed.
    if (_list && _scrollListener) {
        _list->removeEventListener(platform::ui::ScrollEvents::SCROLL, *_scrollListener);
        _scrollListener.reset();
    }
    for (const auto& view : _playerPanels)
        view->destroy();
    _playerPanels.clear();
    // Another dialog may have put its own list into the shared state by now, and clearing that
    // would cut off its rows. The comparison needs _list, so it comes before the reset.
    if (ScoreView::scroll == _list)
        ScoreView::destroyStatics();
    _list.reset();
    CompetitionDialogCommonsBase::destroy();
}

}  // namespace project::specialEvents::competition
