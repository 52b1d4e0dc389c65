#pragma once
// Holds the level map's competition icon (at most one): where it stands and in which container,
// and whether the competition calls for it. The level map gives the place and asks for the icon;
// the multipliers dialog asks once the welcome has been seen.
#include <memory>

namespace platform::display {
class DisplayObjectContainer;
}

namespace project::specialEvents::competition {

class CompetitionIcon;

class CompetitionIconManager {
public:
    // A static class: constructing it fails with "Static class".
    CompetitionIconManager();

    // Remembers the container and the place (design units) and moves an existing icon there.
    static void initIcon(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                         double xRaw, double yRaw);
    // Shows the icon when there is none, the competition runs (or runs offline) for a player who
    // has seen its welcome, and a container was given. Before the manager is ready it waits for
    // its configuration and tries again then (one wait at most).
    static void createIcon();
    static void updateIconPos();
    // The icon's countdown ran out: the icon goes and a level map on screen asks for the final
    // leaderboard.
    static void removeCompetitionFromLevelPack();
    // Destroys the icon (and gives up a wait for the configuration).
    static void removeIcon();

    static std::shared_ptr<CompetitionIcon> icon();
    static bool isWaitingForConfig();
};

}  // namespace project::specialEvents::competition
