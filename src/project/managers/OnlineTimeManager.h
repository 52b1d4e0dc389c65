#pragma once
// Server time: a clock the player cannot move by changing the device time. It measures the
// cloud's time against the device clock once per return to the foreground and adds the
// difference to the device time while a measurement stands.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"

namespace project::managers {

class OnlineTimeManager : public abstract::Controller {
public:
    static constexpr double RETRY_SECONDS = 3;

    // Asks for the server time at once and listens to the application's activation events.
    OnlineTimeManager(orrinFramework::util::EventSender& onActivated,
                      orrinFramework::util::EventSender& onDeActivated);
    ~OnlineTimeManager() override;

    // The device time plus the measured difference (and the developer shift) while a
    // measurement stands and the save store allows server time; else the device time.
    std::int64_t getTimeNow() const;
    bool isOnlineTimeReceived() const { return _onlineTimeReceived; }
    // Raised without an argument after each successful measurement.
    const std::shared_ptr<orrinFramework::util::EventSender> onTimeReceivedEvent;

    // Developer operations (the cheat panel only): shift the clock, then behave as after a
    // return to the foreground.
    void cheatsAddDay(int count);
    void cheatsAddHour(int count);
    void cheatsAddMinute(int count);
    void cheatsReset();

private:
    void measure();
    void onReply(const nlohmann::json& reply);
    void onActivated();
    void onDeActivated();
    void afterCheat();

    orrinFramework::util::EventSender& _onActivated;  // the application's, which outlive play
    orrinFramework::util::EventSender& _onDeActivated;
    bool _onlineTimeReceived = false;
    bool _active = true;
    std::int64_t _timeDifference = 0;
    std::int64_t _cheatTimeShift = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::managers
