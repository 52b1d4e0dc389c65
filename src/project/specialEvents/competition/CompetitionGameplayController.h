#pragma once
// The competition's per-level counter: made at the end of building a level while the player
// takes part in an iteration, destroyed with the level. It counts the free tiles of the
// iteration's kind that the level hands it, fixes the level's multiplier at the start, and
// drives the badge at the side of the screen. What it counted is credited on a win while the
// iteration of the level's start still runs.
#include <memory>
#include <string>

#include "project/abstract/Controller.h"

namespace project::location {
class Tile;
}

namespace project::specialEvents::competition {

class CompetitionGameplayBadge;

class CompetitionGameplayController : public project::abstract::Controller {
public:
    // Reads the current iteration and the level's multiplier, makes the badge and lays it on the
    // level's interface layer (when a level is in play).
    CompetitionGameplayController();
    ~CompetitionGameplayController() override;

    // One tile when it exists, is free and of the iteration's kind.
    void gather(const std::shared_ptr<location::Tile>& tile);
    void collectTiles(int count);
    void hideBadge();
    // A current iteration exists, it is the one of the level's start, and time is left in it.
    bool isSameEventStillHappening() const;
    // Collected tiles times the multiplier: what a win credits.
    int currentCount() const { return _collected * _multiplier; }
    int collectedTiles() const { return _collected; }
    const std::shared_ptr<CompetitionGameplayBadge>& currentBadge() const { return _badge; }
    int multiplier() const { return _multiplier; }
    const std::string& eventIdAtStart() const { return _eventIdAtStart; }
    int activeTileNum() const { return _activeTileNum; }
    std::string activeTileName() const;
    double badgeX() const;
    double badgeY() const;
    void setBadgeVisible(bool visible);
    void destroy() override;

private:
    void updateBadge();

    std::string _eventIdAtStart;
    int _multiplier = 1;
    int _activeTileNum = 0;
    int _collected = 0;
    std::shared_ptr<CompetitionGameplayBadge> _badge;
};

}  // namespace project::specialEvents::competition
