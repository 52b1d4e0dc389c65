#pragma once
// The level in play, reached as GameLocation::instance() (null outside a level).
//
// What the shell and the framework read of it stands here: the instance rule, the engine, the
// level's own animation clock, the display layers, the cell size and scale, the state flags and
// the events. Building the board itself (create()) arrives with the board subsystem: create()
// here makes the engine and the clock only.
#include <cstdint>
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "platform/tween/Juggler.h"
#include "project/abstract/Controller.h"

namespace project::location {

class Engine;
class LevelLayers;
class CompetitionGameplayController;

class GameLocation : public abstract::Controller {
public:
    GameLocation();
    ~GameLocation() override;

    static GameLocation* instance() { return _instance.get(); }
    // Makes a new location the instance.
    static void createInstance();
    // Destroys the location and clears the instance.
    static void destroyInstance();

    void create();
    void destroy() override;

    std::shared_ptr<Engine> engine;
    std::shared_ptr<platform::tween::Juggler> gameJuggler;
    std::shared_ptr<LevelLayers> layers;
    std::shared_ptr<CompetitionGameplayController> competitionController;
    std::int32_t blockSize = 0;
    double blockScale = 1;
    bool isPaused = false;
    bool isCompleted = false;
    bool isDefeated = false;
    bool isPreDefeated = false;

    std::shared_ptr<orrinFramework::util::EventSender> preCompletedEvent;
    std::shared_ptr<orrinFramework::util::EventSender> completedEvent;
    std::shared_ptr<orrinFramework::util::EventSender> defeatEvent;
    std::shared_ptr<orrinFramework::util::EventSender> preDefeatedEvent;
    std::shared_ptr<orrinFramework::util::EventSender> pauseEvent;
    std::shared_ptr<orrinFramework::util::EventSender> helperTipEvent;
    // Raised with the shop tab number (1 bomb ... 5 time).
    std::shared_ptr<orrinFramework::util::EventSender> shopEvent;

private:
    static std::shared_ptr<GameLocation> _instance;
};

}  // namespace project::location
