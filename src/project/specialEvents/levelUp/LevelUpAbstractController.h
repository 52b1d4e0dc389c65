#pragma once
// The base of the level-up event's logic objects: the event's manager and its live state record.
#include <memory>

#include "project/abstract/Controller.h"

namespace project::specialEvents::levelUp {

class LevelUpManager;
class LevelUpData;

class LevelUpAbstractController : public project::abstract::Controller {
public:
    explicit LevelUpAbstractController(std::weak_ptr<LevelUpManager> manager)
        : _manager(std::move(manager)) {}

protected:
    std::shared_ptr<LevelUpManager> manager() const { return _manager.lock(); }
    // The manager's live record; none before its first refresh.
    std::shared_ptr<LevelUpData> event() const;

private:
    std::weak_ptr<LevelUpManager> _manager;
};

}  // namespace project::specialEvents::levelUp
