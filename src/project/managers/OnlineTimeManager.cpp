/*
 * Gives the current time as the device clock plus an offset measured against a server timestamp.
 * measure() asks for the stamp, onReply() stores the difference or plans another try, and
 * getTimeNow() adds it or falls back to plain device time. Activation drops the offset and
 * measures anew, and a reply that arrives while inactive is ignored. The callbacks check a token
 * that the destructor turns false, so a late one does nothing.
 */
#include "project/managers/OnlineTimeManager.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/TimeUtils.h"
#include "platform/core/Clock.h"
#include "project/app/Application.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"

namespace project::managers {

OnlineTimeManager::OnlineTimeManager(orrinFramework::util::EventSender& onActivated,
                                     orrinFramework::util::EventSender& onDeActivated)
    : onTimeReceivedEvent(orrinFramework::util::EventSender::create(this)),
      _onActivated(onActivated),
      _onDeActivated(onDeActivated) {
    measure();
    // The events may outlive this manager (or it them), so the listeners check its token.
    std::weak_ptr<bool> alive = _alive;
    _onActivated.addListener([this, alive] {
        if (auto a = alive.lock(); a && *a)
            this->onActivated();
    });
    _onDeActivated.addListener([this, alive] {
        if (auto a = alive.lock(); a && *a)
            this->onDeActivated();
    });
}

OnlineTimeManager::~OnlineTimeManager() {
    *_alive = false;
}

std::int64_t OnlineTimeManager::getTimeNow() const {
    const std::int64_t device = platform::core::Clock::device().nowMs();
    const auto& data = app::Application::instance().data;
    // Server time counts as enabled as long as there is no application data to say otherwise. The
    // cheat shift works only on top of a received server time.
    const bool enabled = !data || data->isServerTimeEnabled;
    if (enabled && _onlineTimeReceived)
        return device + _timeDifference + _cheatTimeShift;
    return device;
}

void OnlineTimeManager::measure() {
    std::weak_ptr<bool> alive = _alive;
    cloud::ParseDB::instance().getTimeStamp([this, alive](const nlohmann::json& reply) {
        if (auto a = alive.lock(); a && *a)
            onReply(reply);
    });
}

void OnlineTimeManager::onReply(const nlohmann::json& reply) {
    if (!_active)
        return;  // the next activation asks again
    const nlohmann::json* result = nullptr;
    if (reply.is_object() && !reply.contains("error")) {
        auto r = reply.find("result");
        if (r != reply.end())
            result = &*r;
    }
    // An error, a missing or non-numeric result and a zero all count as no answer, and each plans
    // one more request.
    if (!result || !result->is_number() || result->get<double>() == 0) {
        std::weak_ptr<bool> alive = _alive;
        addDelayedCall(orrinFramework::motion::MainJuggler::shared(), RETRY_SECONDS,
                       [this, alive] {
                           if (auto a = alive.lock(); a && *a)
                               measure();
                       });
        return;
    }
    // In milliseconds: a stamp of 1,003,000 at device time 1,000,000 stores 3,000, so a later
    // device reading of 1,030,000 is given out as 1,033,000.
    _timeDifference =
        static_cast<std::int64_t>(result->get<double>()) - platform::core::Clock::device().nowMs();
    // Set before the event goes out, so a listener that asks for the time already gets the
    // corrected one.
    _onlineTimeReceived = true;
    onTimeReceivedEvent->dispatch();
}

void OnlineTimeManager::onActivated() {
    _active = true;
    _onlineTimeReceived = false;
    _timeDifference = 0;
    measure();
}

void OnlineTimeManager::onDeActivated() {
    _active = false;
    _onlineTimeReceived = false;
}

// The order matters: reversed, _active would end up false and the reply to the new request would
// be dropped.
void OnlineTimeManager::afterCheat() {
    _onDeActivated.dispatch();
    _onActivated.dispatch();
}

// Shifts add up, and a negative count goes back: one day and then minus two hours leaves 22 hours.
void OnlineTimeManager::cheatsAddDay(int count) {
    _cheatTimeShift += std::int64_t(count) * orrinFramework::util::TimeUtils::DAY;
    afterCheat();
}
void OnlineTimeManager::cheatsAddHour(int count) {
    _cheatTimeShift += std::int64_t(count) * orrinFramework::util::TimeUtils::HOUR;
    afterCheat();
}
void OnlineTimeManager::cheatsAddMinute(int count) {
    _cheatTimeShift += std::int64_t(count) * orrinFramework::util::TimeUtils::MINUTE;
    afterCheat();
}
void OnlineTimeManager::cheatsReset() {
    _cheatTimeShift = 0;
    afterCheat();
}

}  // namespace project::managers
