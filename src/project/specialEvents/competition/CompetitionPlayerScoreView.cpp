/*
 * Builds leaderboard rows and runs the one list they share through static state. A row is made by
 * create(), filled by applyData() and placed by setRow(), while saveDefaultParent() records the
 * container a lifted own row returns to. Scroll changes enter through onScrollChanged(), which
 * pins the own row at an edge or puts it back, then hides rows out of sight.
 * moveYouPanelToNewPlace() starts the climb: neighbours slide down one row while the own row goes
 * through moveOwn() and settleOwn(), chained by tween callbacks. _isAnimating blocks new moves and
 * pinning until a row's chain ends.
 */
#include "project/specialEvents/competition/CompetitionPlayerScoreView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "orrinFramework/display/ExtendedScrollContainer.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/motion/TransitionsOrrin.h"
#include "orrinFramework/util/Transform.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/UserIconFriend.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/competition/config/CompetitionEventConfig.h"
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

using orrinFramework::motion::TransitionsOrrin;
using orrinFramework::util::Transform;
using project::util::TextUtil;

namespace {
constexpr std::uint32_t PLACE_BLUE = 0x1F5FA6;
constexpr std::uint32_t TEXT_BLUE = 0x1C4A80;
// Leagues run from 1 to 6. badgeNameFor() relies on this being three metals times two steps, so a
// change here needs matching badge names.
constexpr int LEAGUES = 6;
// Positions inside a row, in design units. Pictures pass them through adapt(), while the text
// helpers are given the raw values.
constexpr int PLACE_X = 72;
constexpr int AVATAR_X = 130;
constexpr int AVATAR_Y = 20;
constexpr int TEXT_X = 310;
constexpr int NAME_Y = 34;
constexpr int SCORE_Y = 104;
constexpr int CHEST_X = 680;
constexpr int BADGE_X = 782;
constexpr int ARROW_X = 842;

// Null when there is no events manager, so callers test the result before use.
std::shared_ptr<CompetitionManager> competitionManager() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->competitions : nullptr;
}

platform::tween::Juggler& juggler() {
    return orrinFramework::motion::MainJuggler::get();
}

// Moves an object to another container keeping its place on screen (off the stage, where
// no screen place exists, keeping its place in the common space).
void keepOnScreen(platform::display::DisplayObject& object,
                  platform::display::DisplayObjectContainer& target) {
    if (object.isOnStage() && target.isOnStage())
        Transform::swapParent(object, target);
    else
        Transform::moveToAnotherParent(object, target);
}
}  // namespace

// 2. A row ---------------------------------------------------------------------------------------
std::shared_ptr<CompetitionPlayerScoreView> CompetitionPlayerScoreView::create() {
    auto view = std::make_shared<CompetitionPlayerScoreView>();
    instances.push_back(view);
    return view;
}

// The top three places win over isYou: the own row at place 2 gets place_list_bg2, and only from
// place 4 on does it get place_list_bg5.
std::string CompetitionPlayerScoreView::backNameFor(int place, bool isYou) {
    if (place >= 1 && place <= 3)
        return "place_list_bg" + std::to_string(place);
    return isYou ? "place_list_bg5" : "place_list_bg4";
}

std::string CompetitionPlayerScoreView::chestNameFor(int place) {
    if (place == 1)
        return "chest_gold";
    if (place == 2)
        return "chest_silver";
    if (place == 3)
        return "chest_bronze";
    if (place >= 4 && place <= FIRST_USERS_GAIN_PRIZE)
        return "chest_copper";
    return "";
}

// Promotion is tested first, so it wins if the two ranges overlap. The clamp keeps the ends in
// range: promotion from league 6 gives 7 and becomes 6, demotion from league 1 gives 0 and becomes
// 1, so those rows still get a badge and an arrow.
std::optional<int> CompetitionPlayerScoreView::leagueItLeadsTo(int place, int league,
                                                               int upgradePlace,
                                                               int downgradePlace) {
    int to = 0;
    if (place <= upgradePlace)
        to = league + 1;
    else if (place >= downgradePlace)
        to = league - 1;
    else
        return std::nullopt;
    return std::clamp(to, 1, LEAGUES);
}

// The metals repeat every three leagues and the suffix tells the two rounds apart. League 5 gives
// index (5 - 1) % 3 = 1 and is above 3, so the name is silver_prize_step_small2.
std::string CompetitionPlayerScoreView::badgeNameFor(int league) {
    static const char* const METALS[] = {"bronze", "silver", "gold"};
    const int l = std::clamp(league, 1, LEAGUES);
    return std::string(METALS[(l - 1) % 3]) + "_prize_step_small" + (l <= 3 ? "1" : "2");
}

// Builds the row's pictures and texts from the data. It only adds children and removes none, so a
// second call on the same row would stack a second set on the first. With null data the row stays
// empty, and showPlace() and setDestination() then do nothing.
void CompetitionPlayerScoreView::applyData(
    const std::shared_ptr<data::CompetitionPlayerData>& data) {
    _playerData = data;
    if (!data)
        return;
    if (data->isYou)
        you = std::static_pointer_cast<CompetitionPlayerScoreView>(shared_from_this());
    const int place = data->place;

    _backName = backNameFor(place, data->isYou);
    _back = createGraphics(_backName);
    if (_back)
        content->addChild(_back);
    if (data->isYou) {
        // The glow is optional: without that animation in the library _glow stays null and the row
        // is built without it.
        if (const auto lib = libraryDefault();
            lib && lib->containsAnimation("blue_pulsating_glow_mc1"))
            _glow = drawAni("blue_pulsating_glow_mc1", true);
    }

    // A friend's loaded picture stands in for a row without one.
    if (!data->isYou && !data->bitmap && !data->facebookId.empty()) {
        if (const auto& cloud = app().cloudManager)
            for (const auto& fbFriend : cloud->fbFriendsData)
                if (fbFriend.id == data->facebookId && fbFriend.bitmap) {
                    // Written into the shared player data before the avatar is created below, so
                    // the avatar finds the picture through friendData.
                    data->bitmap = fbFriend.bitmap;
                    break;
                }
    }
    _avatar = std::make_shared<UserIconFriend>();
    _avatar->friendData = data;
    _avatar->setIsFriend(!data->isYou);
    _avatar->create();
    _avatar->content->setPosition(adapt(AVATAR_X), adapt(AVATAR_Y));
    content->addChild(_avatar->content);
    addForDisposal(std::static_pointer_cast<project::abstract::View>(_avatar));

    // The own row shows the name held in the app data and falls back to the leaderboard's name
    // only when there is no app data.
    const std::string name = data->isYou && app().data ? app().data->userName() : data->name;
    if (auto nameTF = TextUtil::createTxt(TEXT_X, NAME_Y, name, getFontName(), 52, "left",
                                          TEXT_BLUE, data->isYou ? OWN_NAME_WIDTH : NAME_WIDTH)) {
        content->addChild(nameTF);
        _nameTF = nameTF;
    }
    if (auto scoreTF = TextUtil::createTxt(TEXT_X, SCORE_Y, std::to_string(data->score),
                                           getFontName(), 60, "left", TEXT_BLUE)) {
        content->addChild(scoreTF);
        _scoreTF = scoreTF;
    }

    _chestName = chestNameFor(place);
    if (!_chestName.empty())
        if (auto chest = createGraphics(_chestName)) {
            chest->alignPivot();
            chest->setPosition(adapt(CHEST_X), adapt(BACK_HEIGHT / 2.0));
            content->addChild(chest);
        }

    // Every row is judged by the league row of the player's current league; without one the
    // rows show neither badge nor arrow.
    if (const auto c = competitionManager()) {
        const auto& settings = c->configManager() ? c->configManager()->settings() : nullptr;
        const int league = c->getCurrentLeague();
        if (const auto* leagueRow = settings ? settings->leagueRow(league) : nullptr) {
            // With league 3, upgradePlace 5 and downgradePlace 20, place 4 leads to league 4
            // (bronze_prize_step_small2, green arrow), place 25 to league 2
            // (silver_prize_step_small1, red arrow), and place 10 gets neither picture.
            if (const auto to =
                    leagueItLeadsTo(place, std::clamp(league, 1, LEAGUES), leagueRow->upgradePlace,
                                    leagueRow->downgradePlace)) {
                const bool promoted = place <= leagueRow->upgradePlace;
                _badgeName = badgeNameFor(*to);
                _arrowName = promoted ? "arrow_green_up" : "arrow_red_down";
                for (const auto& [picName, x] :
                     {std::pair{_badgeName, BADGE_X}, std::pair{_arrowName, ARROW_X}})
                    if (auto picture = createGraphics(picName)) {
                        picture->alignPivot();
                        picture->setPosition(adapt(x), adapt(BACK_HEIGHT / 2.0));
                        content->addChild(picture);
                    }
            }
        }
    }
    showPlace();
}

// True only for the own row when the place shown last is worse than the present one: shown 8 and
// now 3 is a climb, shown 3 and now 8 is not. It turns false as soon as currentPlaceShown is
// brought up to date.
bool CompetitionPlayerScoreView::isClimbPending() const {
    if (!_playerData || !_playerData->isYou)
        return false;
    const auto c = competitionManager();
    const auto progress = c ? c->progressData() : nullptr;
    return progress && progress->currentPlaceShown > _playerData->place;
}

void CompetitionPlayerScoreView::showPlace() {
    if (!_playerData)
        return;
    // The new place stays hidden behind a question mark until settleOwn() has recorded it.
    setPlaceText(isClimbPending() ? "?" : std::to_string(_playerData->place));
}

// Creates the place field on the first call and only changes its text later. The kind of field,
// shadowed for places 1 to 3 and plain blue for the others, is therefore fixed by the place at
// that first call.
void CompetitionPlayerScoreView::setPlaceText(const std::string& text) {
    if (const auto shadowed =
            std::dynamic_pointer_cast<project::util::TextFieldWithShadow>(_placeTF)) {
        shadowed->setText(text);
        return;
    }
    if (const auto plain = std::dynamic_pointer_cast<platform::display::TextField>(_placeTF)) {
        plain->setText(text);
        return;
    }
    const int place = _playerData ? _playerData->place : 0;
    const int y = BACK_HEIGHT / 2 - 40;
    if (place >= 1 && place <= 3)
        _placeTF = TextUtil::createTextWithShadow(PLACE_X, y, text, getFontName(), 80, "center");
    else
        _placeTF = TextUtil::createTxt(PLACE_X, y, text, getFontName(), 80, "center", PLACE_BLUE);
    if (_placeTF)
        content->addChild(_placeTF);
}

std::string CompetitionPlayerScoreView::placeText() const {
    if (const auto shadowed =
            std::dynamic_pointer_cast<project::util::TextFieldWithShadow>(_placeTF))
        return shadowed->text();
    if (const auto plain = std::dynamic_pointer_cast<platform::display::TextField>(_placeTF))
        return plain->text();
    return "";
}

std::string CompetitionPlayerScoreView::nameText() const {
    const auto plain = std::dynamic_pointer_cast<platform::display::TextField>(_nameTF);
    return plain ? plain->text() : "";
}

// Must run while the row stands in the list, since the parent at this moment becomes the home that
// putBack() uses. It is held weakly, so the row does not keep the list's container alive.
void CompetitionPlayerScoreView::saveDefaultParent() {
    if (auto* parent = content->parent())
        _parentDefault = std::static_pointer_cast<platform::display::DisplayObjectContainer>(
            parent->shared_from_this());
}

// A lifted row keeps its pinned y, because its parent is scrollParent and a list slot would mean
// nothing there. Its new slot is applied when it returns to the list.
void CompetitionPlayerScoreView::setRow(int value) {
    _row = value;
    if (!isLifted())
        content->setY(getRightPosition(value));
    showPlace();
}

bool CompetitionPlayerScoreView::isLifted() const {
    return scrollParent && content->parent() == scrollParent.get();
}

void CompetitionPlayerScoreView::lift(std::optional<double> y) {
    if (!scrollParent || isLifted())
        return;
    keepOnScreen(*content, *scrollParent);
    if (y)
        content->setY(*y);
}

// Does nothing if the home was not saved, is gone, or already holds the row. The row keeps its
// place on screen, so callers set its y afterwards when they want it in its slot.
void CompetitionPlayerScoreView::putBack() {
    const auto home = _parentDefault.lock();
    if (!home || content->parent() == home.get())
        return;
    keepOnScreen(*content, *home);
}

void CompetitionPlayerScoreView::setDestination(int value) {
    if (isDisposed || _isAnimating || !_playerData)
        return;
    // Set before the move starts and cleared in the last callback of the chain. Until then further
    // destinations are ignored and keepOwnRowInSight() leaves the row alone.
    _isAnimating = true;
    if (_playerData->isYou)
        moveOwn(value);
    else
        moveOther(value);
}

// Shrinks the row to 0.95, slides it to the target slot, grows it back and then commits the new
// index. _row keeps the old value until that last step.
void CompetitionPlayerScoreView::moveOther(int target) {
    const int rows = std::abs(target - _row);
    // Sent beneath its siblings so that the climbing own row, which is put on top, passes over it.
    if (auto* parent = content->parent())
        parent->setChildIndex(content.get(), 0);
    Transform::centerPivotAndCompensatePos(*content);
    // Read after the pivot was centred, so content->y() already contains the pivot shift. Adding
    // only the difference between the slots keeps that shift: one row down adds 194 design units.
    const double y = content->y() + getRightPosition(target) - getRightPosition(_row);
    // The callbacks hold the row weakly, so a waiting tween does not keep it alive, and each
    // checks isDisposed before it touches the content.
    const std::weak_ptr<CompetitionPlayerScoreView> weak =
        std::static_pointer_cast<CompetitionPlayerScoreView>(shared_from_this());
    juggler().tween(
        content, SCALE_TIME, {{"scale", OTHER_ROW_SCALE}},
        {.transition = TransitionsOrrin::createEaseInBack(200, true),
         .onComplete = [weak, target, rows, y] {
             auto self = weak.lock();
             if (!self || self->isDisposed)
                 return;
             juggler().tween(
                 self->content, std::min(ROW_TIME_PER_ROW * rows, ROW_TIME_MAX), {{"y", y}},
                 {.transition = TransitionsOrrin::EASE_LITE_IN_OUT(), .onComplete = [weak, target] {
                      auto self = weak.lock();
                      if (!self || self->isDisposed)
                          return;
                      juggler().tween(self->content, SCALE_TIME, {{"scale", 1.0}},
                                      {.transition = TransitionsOrrin::createEaseInBack(400),
                                       .onComplete = [weak, target] {
                                           auto self = weak.lock();
                                           if (!self || self->isDisposed)
                                               return;
                                           // The pivot goes back first because setRow() writes y
                                           // as the row's top edge. With a centred pivot the row
                                           // would land half its height too high.
                                           Transform::resetPivotAndCompensatePos(*self->content);
                                           self->_isAnimating = false;
                                           self->setRow(target);
                                       }});
                  }});
         }});
}

void CompetitionPlayerScoreView::moveOwn(int target) {
    // The climb starts from the row's slot in the list.
    putBack();
    if (auto* parent = content->parent())
        parent->setChildIndex(content.get(), parent->numChildren() - 1);
    // A row that was pinned kept its screen place in putBack(), so it is set on its slot here.
    // This has to come before the pivot is centred, since the slot is a top edge.
    content->setY(getRightPosition(_row));
    Transform::centerPivotAndCompensatePos(*content);
    const std::weak_ptr<CompetitionPlayerScoreView> weak =
        std::static_pointer_cast<CompetitionPlayerScoreView>(shared_from_this());
    juggler().tween(
        content, SCALE_TIME, {{"scale", OWN_ROW_SCALE}},
        {.transition = TransitionsOrrin::createEaseInBack(200, true), .onComplete = [weak, target] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->settleOwn(target);
         }});
}

void CompetitionPlayerScoreView::settleOwn(int target) {
    // Counted before _row is overwritten below, because the scroll time depends on it.
    const int rows = std::abs(target - _row);
    if (scroll) {
        // The list jumps so that the row's centre is at the list's centre, then the row is
        // lifted out so that it stays still while the list moves under it.
        scroll->setVerticalScrollPosition(getRightPosition(_row) + adapt(BACK_HEIGHT / 2.0) -
                                          scroll->height() / 2);
        lift(std::nullopt);
    }
    // The new index and the shown place are stored before the list starts to move. The climb is
    // thus not replayed if the leaderboard closes midway, and showPlace() in arrive finds no
    // pending climb and prints the number.
    _row = target;
    if (const auto c = competitionManager()) {
        if (const auto& progress = c->progressData())
            progress->currentPlaceShown = _playerData->place;
        c->saveData();
    }
    const std::weak_ptr<CompetitionPlayerScoreView> weak =
        std::static_pointer_cast<CompetitionPlayerScoreView>(shared_from_this());
    // Runs once the list has stopped: reveals the place, drops the row onto its slot, scales it
    // back to 1 and returns it to the list.
    auto arrive = [weak, target] {
        auto self = weak.lock();
        if (!self || self->isDisposed)
            return;
        self->showPlace();
        // The slot's place in the row's present container, pivot included.
        double y = getRightPosition(target) + self->content->pivotY() * self->content->scaleY();
        // A lifted row lives in scrollParent's coordinates, so the slot is converted through the
        // stage. That depends on the scroll position, which is why y is worked out on arrival and
        // not before the scroll.
        if (const auto home = self->_parentDefault.lock();
            home && self->isLifted() && scrollParent) {
            const auto global = home->localToGlobal({0, getRightPosition(target)});
            y = scrollParent->globalToLocal(global).y +
                self->content->pivotY() * self->content->scaleY();
        }
        juggler().tween(self->content, SETTLE_TIME, {{"y", y}},
                        {.transition = std::string(platform::tween::Transitions::EASE_IN_OUT),
                         .onComplete = [weak, target] {
                             auto self = weak.lock();
                             if (!self || self->isDisposed)
                                 return;
                             juggler().tween(
                                 self->content, SCALE_TIME, {{"scale", 1.0}},
                                 {.transition = TransitionsOrrin::createEaseInBack(400),
                                  .onComplete = [weak, target] {
                                      auto self = weak.lock();
                                      if (!self || self->isDisposed)
                                          return;
                                      // The order matters: the pivot is reset and the row put back
                                      // before setRow(), which skips the y of a lifted row, and
                                      // _isAnimating is cleared before onScrollChanged(), which
                                      // would otherwise not pin the row.
                                      Transform::resetPivotAndCompensatePos(*self->content);
                                      self->putBack();
                                      self->_isAnimating = false;
                                      self->setRow(target);
                                      onScrollChanged();
                                  }});
                         }});
    };
    if (!scroll) {
        juggler().delayCall(arrive, SETTLE_DELAY);
        return;
    }
    // The inner std::max keeps the upper bound from falling below 0, as std::clamp requires. A
    // target near the top gives a negative value and becomes 0.
    const double to =
        std::clamp(getRightPosition(target) - adapt(scrollOffsetYRaw) - scroll->height() / 2, 0.0,
                   std::max(0.0, scroll->maxVerticalScrollPosition()));
    // Going from row 40 to row 4 is 36 rows and takes 7.2 s; 45 rows would take 9 s and are held
    // to 8 s.
    juggler().tween(scroll, std::min(SCROLL_TIME_PER_ROW * rows, SCROLL_TIME_MAX),
                    {{"verticalScrollPosition", to}},
                    {.transition = std::string(platform::tween::Transitions::EASE_IN_OUT),
                     .onComplete = [arrive] { juggler().delayCall(arrive, SETTLE_DELAY); }});
}

void CompetitionPlayerScoreView::destroy() {
    if (isDisposed)
        return;
    // This stops the tweens only. A delayed arrive may still fire, and its own weak pointer and
    // isDisposed checks end it.
    juggler().removeTweens(content);
    if (scroll)
        juggler().removeTweens(scroll);
    if (you.get() == this)
        you.reset();
    _avatar.reset();
    _back.reset();
    _placeTF.reset();
    _nameTF.reset();
    _scoreTF.reset();
    _glow.reset();
    LeaderBoardView::destroy();
}

// 3. The list ------------------------------------------------------------------------------------
double CompetitionPlayerScoreView::getRightPosition(int row) {
    // Top edge of a row counted from zero: row 3 stands at 3 * 194 = 582 design units before
    // adapt().
    return adapt(static_cast<double>(row) * HEIGHT_WITH_BORDER_RAW);
}

// Needs the rows to be in the list already: it draws the own row over its neighbours by making it
// the last child.
void CompetitionPlayerScoreView::afterElementsCreated() {
    if (!you)
        return;
    if (auto* parent = you->content->parent())
        parent->setChildIndex(you->content.get(), parent->numChildren() - 1);
}

void CompetitionPlayerScoreView::centerScrollToRow(int row) {
    if (!scroll)
        return;
    // Puts the row's centre at the window's centre. In design units, row 10 in a list 800 high
    // gives 1940 + 96 - 400 = 1636.
    scroll->setVerticalScrollPosition(getRightPosition(row) + adapt(BACK_HEIGHT / 2.0) -
                                      scroll->height() / 2);
}

void CompetitionPlayerScoreView::updateExtraRoom() {
    if (!scroll)
        return;
    const bool pinnedLast = you && !you->isDisposed && you->isLifted() &&
                            you->_row == static_cast<int>(instances.size()) - 1;
    const double room = adapt(extraRoomRaw + (pinnedLast ? BACK_HEIGHT : 0));
    // Runs on each scroll change, so the range is invalidated only when the room really differs.
    if (scroll->maxScrollPositionOffsetY != room) {
        scroll->maxScrollPositionOffsetY = room;
        scroll->invalidateScrollRange();
    }
}

void CompetitionPlayerScoreView::updateVisibleRows() {
    if (!scroll)
        return;
    // Rows well outside the list's window are not drawn at all: the painter then walks only the
    // few rows in sight (a margin of two rows covers the rows sliding during the climb).
    const double margin = 2 * adapt(HEIGHT_WITH_BORDER_RAW);
    const double top = scroll->verticalScrollPosition() - margin;
    const double bottom = scroll->verticalScrollPosition() + scroll->height() + margin;
    for (const auto& view : instances) {
        if (!view || view->isDisposed)
            continue;
        // The pivot is taken off to get the top edge, since moving rows have a centred pivot. A
        // lifted row's y belongs to another container, so it is shown without this test.
        const double y = view->content->y() - view->content->pivotY() * view->content->scaleY();
        view->content->setVisible(view->isLifted() ||
                                  (y + adapt(BACK_HEIGHT) >= top && y <= bottom));
    }
}

void CompetitionPlayerScoreView::onScrollChanged() {
    // Pinning comes first because it decides whether the own row is lifted, which
    // updateVisibleRows() reads.
    keepOwnRowInSight();
    updateVisibleRows();
}

void CompetitionPlayerScoreView::keepOwnRowInSight() {
    if (!you || you->isDisposed || you->_isAnimating || !scroll) {
        updateExtraRoom();
        return;
    }
    const double slot = getRightPosition(you->_row);
    const double top = scroll->verticalScrollPosition();
    // The band holds the slots where the whole row is in view. In design units, a list 800 high
    // scrolled to 1000 has the band 1000 to 1608: row 5 at 970 is pinned at the top, row 6 at 1164
    // stays in the list, row 9 at 1746 is pinned at the bottom.
    const double bottom = top + scroll->height() - adapt(BACK_HEIGHT);
    // A lifted row also changes edges when one scroll step carries its slot across the band.
    if (slot < top) {
        you->lift(std::nullopt);
        you->content->setY(adapt(PINNED_TOP_Y));
    } else if (slot > bottom) {
        you->lift(std::nullopt);
        you->content->setY(adapt(PINNED_BOTTOM_Y));
    } else if (you->isLifted()) {
        you->putBack();
        you->content->setY(slot);
    }
    updateExtraRoom();
}

void CompetitionPlayerScoreView::moveYouPanelToNewPlace() {
    if (!you || you->isDisposed || !you->_playerData)
        return;
    const auto c = competitionManager();
    const auto progress = c ? c->progressData() : nullptr;
    const int place = you->_playerData->place;
    // Without a climb the present place is simply recorded, so the next opening compares against
    // it.
    if (!you->isClimbPending()) {
        if (progress)
            progress->currentPlaceShown = place;
        if (c)
            c->saveData();
        return;
    }
    // Rows count from 0 and places from 1. An own row at index 7 with new place 3 goes to index 2,
    // and rows 2 to 6 each move down by one. The loop also meets the own row, but its call is
    // ignored because it is already animating.
    const int target = place - 1;
    const int from = you->_row;
    you->setDestination(target);
    for (const auto& view : instances)
        if (view && !view->isDisposed && view->_row >= std::min(from, target) &&
            view->_row <= std::max(from, target))
            view->setDestination(view->_row + 1);
}

// Drops the shared references without calling destroy() on the rows. Rows destroyed later no
// longer find scroll and cannot stop its tween, so destroy them first.
void CompetitionPlayerScoreView::destroyStatics() {
    scroll.reset();
    scrollParent.reset();
    you.reset();
    instances.clear();
    extraRoomRaw = 0;
}

}  // namespace project::specialEvents::competition
