/*
 * Turns the tiles handed over during a level into a running total and passes it to a badge as the
 * target to count to. The constructor reads the event id, multiplier and tile number once, so a
 * later change in the manager does not alter a level already in play. gather and collectTiles add
 * to the same count and both end in updateBadge, which sends the whole product and not the
 * increment. The badge asks back through isSameEventStillHappening, so that link is cut before the
 * controller goes.
 */
#include "project/specialEvents/competition/CompetitionGameplayController.h"

#include <algorithm>

#include "project/app/Application.h"
#include "project/app/GameMode.h"
#include "project/data/AppData.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionGameplayBadge.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"

namespace project::specialEvents::competition {

namespace {
std::shared_ptr<CompetitionManager> competitionOf(app::Application& a) {
    return a.eventsManager ? a.eventsManager->competitions : nullptr;
}
}  // namespace

CompetitionGameplayController::CompetitionGameplayController() {
    const auto data = appData();
    const int levelNum = data ? data->levelNum : 0;
    if (const auto competition = competitionOf(app())) {
        _eventIdAtStart = competition->currentEventId();
        // A multiplier of 0 or less is raised to 1; otherwise 3 collected tiles would give 3 * 0 =
        // 0 and the badge would get no new target.
        _multiplier = std::max(competition->getMultiplier(levelNum, app::GameMode::isNormal()), 1);
        _activeTileNum = competition->getElementId();
    }
    // The badge asks through the controller while the controller lives; destroy() cuts it off.
    _badge = CompetitionGameplayBadge::create([this] { return isSameEventStillHappening(); },
                                              data ? data->isTimeRight : true);
    _badge->setTile(activeTileName());
    _badge->setScoreWithoutAnimation(0);
    _badge->content->setX(_badge->defaultXPos());
    _badge->content->setY(location::QuickView::adapt(CompetitionGameplayBadge::Y_POS));
    _badge->setStateChangeCallback([](int) {});
    // Without a game menu the badge stays unattached, but counting goes on as usual.
    if (const auto l = layers(); l && l->gameMenu)
        l->gameMenu->addChild(_badge->content);
}

CompetitionGameplayController::~CompetitionGameplayController() {
    // The check captures a raw this, and currentBadge shares ownership, so a badge held elsewhere
    // could outlive the controller. After destroy() the pointer is null and nothing is left to do
    // here.
    if (_badge)
        _badge->setEventCheck(nullptr);
}

std::string CompetitionGameplayController::activeTileName() const {
    return location::TileFactory::getTileStrByNum(_activeTileNum);
}

void CompetitionGameplayController::gather(const std::shared_ptr<location::Tile>& tile) {
    if (isDisposed || !tile || tile->lockNum() != 0 || tile->tileNum != _activeTileNum)
        return;
    // Counts tiles, not points: with a multiplier of 3, the fifth tile sends target 15 in steps of
    // 3.
    ++_collected;
    updateBadge();
}

void CompetitionGameplayController::collectTiles(int count) {
    if (isDisposed)
        return;
    // The count is taken as given, without gather's tests of lock and tile kind.
    _collected += count;
    updateBadge();
}

void CompetitionGameplayController::updateBadge() {
    if (_badge)
        _badge->setScore(currentCount(), _multiplier);
}

void CompetitionGameplayController::hideBadge() {
    if (_badge)
        _badge->animateOut();
}

bool CompetitionGameplayController::isSameEventStillHappening() const {
    const auto competition = competitionOf(app());
    if (!competition)
        return false;
    const auto current = competition->currentEventId();
    // The empty test matters when no event ran at the start: two empty ids would compare equal.
    return !current.empty() && current == _eventIdAtStart && competition->getTimeBeforeEnd() > 0;
}

double CompetitionGameplayController::badgeX() const {
    return _badge && _badge->content ? _badge->content->x() : 0;
}

double CompetitionGameplayController::badgeY() const {
    return _badge && _badge->content ? _badge->content->y() : 0;
}

void CompetitionGameplayController::setBadgeVisible(bool visible) {
    if (_badge && _badge->content)
        _badge->content->setVisible(visible);
}

void CompetitionGameplayController::destroy() {
    if (isDisposed)
        return;
    if (_badge) {
        _badge->setEventCheck(nullptr);
        _badge->destroy();
        _badge.reset();
    }
    Controller::destroy();
}

}  // namespace project::specialEvents::competition
