#pragma once
// The competition's in-level controller: counts the collected tiles and shows the badge. It is
// made only while an iteration is activated, which the competition's stand-in never reports, so
// until the special events arrive no level has one.
#include <memory>

namespace project::location {
class Tile;
}

namespace project::specialEvents::competition {

class CompetitionGameplayController {
public:
    bool isSameEventStillHappening() const { return sameEvent; }
    // Collected tiles times the level's multiplier.
    int currentCount() const { return collected * multiplier; }
    bool sameEvent = false;
    int multiplier = 1;
    void collect(const std::shared_ptr<location::Tile>& /*tile*/) { ++collected; }
    void hideBadge() { ++badgeHides; }
    void destroy() { isDisposed = true; }

    int collected = 0;
    int badgeHides = 0;
    bool isDisposed = false;
};

}  // namespace project::specialEvents::competition
