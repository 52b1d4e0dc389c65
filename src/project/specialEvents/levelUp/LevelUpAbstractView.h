#pragma once
// The base of the level-up event's map views: drawn from the level map's animation library,
// with the event's manager, its controller and its live state record at hand.
#include <memory>
#include <optional>
#include <string_view>

#include "orrinFramework/util/EventSender.h"
#include "project/location/QuickView.h"

namespace project::specialEvents::levelUp {

class LevelUpManager;
class LevelUpEventController;
class LevelUpData;

class LevelUpAbstractView : public location::QuickView {
public:
    LevelUpAbstractView();
    ~LevelUpAbstractView() override;

    // Stops following the state, then the view's own end.
    void destroy() override;

protected:
    // The registry's level-up manager; none outside a running game.
    static std::shared_ptr<LevelUpManager> manager();
    static std::shared_ptr<LevelUpEventController> controller();
    static std::shared_ptr<LevelUpData> event();
    // The record's state, -1 without a record.
    static int state();
    static void playSound(std::string_view sound);

    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(project::abstract::Controller::shared_from_this());
    }

    // From now on every state change calls onEventStateChanged. The listener holds the view
    // weakly: a view let go during a change is not called again in it.
    void listenToState();
    void stopListeningToState();
    virtual void onEventStateChanged() {}

private:
    std::optional<orrinFramework::util::EventSender::Listener> _stateListener;
    std::weak_ptr<orrinFramework::util::EventSender> _stateEvent;
};

}  // namespace project::specialEvents::levelUp
