#pragma once
// The events' local notifications, made once the common assets have loaded. It owns one
// scheduler per event (the competition's, then the level-up event's) and refreshes them all each
// time the application goes to the background. The application raises that event only when it
// really deactivates, never while an ad holds it paused, so an ad does not refresh.
#include <memory>
#include <optional>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"
#include "project/abstract/interfaces/INotificationManager.h"

namespace project::managers {

class LocalNotificationManager : public abstract::Controller {
public:
    // Builds the schedulers (each refreshes once as it is built), then listens to
    // onDeActivated.
    static std::shared_ptr<LocalNotificationManager> create(
        const std::shared_ptr<orrinFramework::util::EventSender>& onDeActivated);

    // Every scheduler's refresh, in list order.
    void refreshNotifications();
    // Stops listening; harmless a second time.
    void destroy() override;

    const std::vector<std::shared_ptr<abstract::interfaces::INotificationManager>>& schedulers()
        const {
        return _schedulers;
    }

private:
    std::vector<std::shared_ptr<abstract::interfaces::INotificationManager>> _schedulers;
    std::weak_ptr<orrinFramework::util::EventSender> _onDeActivated;
    std::optional<orrinFramework::util::EventSender::Listener> _listener;
};

}  // namespace project::managers
