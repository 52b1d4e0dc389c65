#include "project/location/GameLocation.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "project/location/Engine.h"

namespace project::location {

std::shared_ptr<GameLocation> GameLocation::_instance;

using orrinFramework::util::EventSender;

GameLocation::GameLocation()
    : preCompletedEvent(EventSender::create(this)),
      completedEvent(EventSender::create(this)),
      defeatEvent(EventSender::create(this)),
      preDefeatedEvent(EventSender::create(this)),
      pauseEvent(EventSender::create(this)),
      helperTipEvent(EventSender::create(this)),
      shopEvent(EventSender::create(this)) {}

GameLocation::~GameLocation() = default;

void GameLocation::createInstance() {
    _instance = std::make_shared<GameLocation>();
}

void GameLocation::destroyInstance() {
    if (_instance)
        _instance->destroy();
    _instance.reset();
}

void GameLocation::create() {
    engine = std::make_shared<Engine>();
    engine->start();
    gameJuggler = std::make_shared<platform::tween::Juggler>();
    orrinFramework::motion::MainJuggler::get().add(gameJuggler);
}

void GameLocation::destroy() {
    if (isDisposed)
        return;
    preCompletedEvent = freeEventSender(preCompletedEvent);
    completedEvent = freeEventSender(completedEvent);
    defeatEvent = freeEventSender(defeatEvent);
    preDefeatedEvent = freeEventSender(preDefeatedEvent);
    pauseEvent = freeEventSender(pauseEvent);
    helperTipEvent = freeEventSender(helperTipEvent);
    shopEvent = freeEventSender(shopEvent);
    if (engine)
        engine->destroy();
    engine.reset();
    if (gameJuggler) {
        orrinFramework::motion::MainJuggler::get().remove(gameJuggler.get());
        gameJuggler->purge();
    }
    gameJuggler.reset();
    layers.reset();
    Controller::destroy();
}

}  // namespace project::location
