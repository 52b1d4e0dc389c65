/*
 * Holds a millisecond timestamp with a flag telling whether it is in server or device time, and
 * converts between the two by one process-wide difference. The flag makes the shifts alternate: a
 * second shift the same way throws before the date changes. Dates already shifted are not adjusted
 * when the difference is set anew.
 */
#include "project/util/ServerDate.h"

#include <ctime>
#include <stdexcept>

#include "platform/core/Clock.h"

namespace project::util {

namespace {
double g_serverUtcToDeviceLocalTimeDifferenceMS = 0;
double g_cheatTimeShift = 0;
double g_presetTime = -1;
}  // namespace

ServerDate::ServerDate(bool shiftImmediately)
    : _date(static_cast<double>(platform::core::Clock::device().nowMs())), _isServer(false) {
    if (shiftImmediately)
        shiftDeviceToServer();
}

ServerDate& ServerDate::shiftDeviceToServer() {
    if (_isServer)
        throw std::logic_error("ServerDate is already from Server");
    // With a difference of 1800000, a device time of 1000 becomes 1801000.
    _date += g_serverUtcToDeviceLocalTimeDifferenceMS;
    _isServer = true;
    return *this;
}

ServerDate& ServerDate::shiftServerToDevice() {
    if (!_isServer)
        throw std::logic_error("ServerDate is already from Device");
    _date -= g_serverUtcToDeviceLocalTimeDifferenceMS;
    _isServer = false;
    return *this;
}

void ServerDate::shiftTime(double offsetMs) {
    _date += offsetMs;
}

// The caller declares which clock the timestamp belongs to; no shift is applied.
void ServerDate::setTime(double timeStampMs, bool asServer) {
    _date = timeStampMs;
    _isServer = asServer;
}

void ServerDate::setupServerUtcToDeviceLocalTimeDifferenceMS(double valueMs) {
    g_serverUtcToDeviceLocalTimeDifferenceMS = valueMs;
}
double ServerDate::serverUtcToDeviceLocalTimeDifferenceMS() {
    return g_serverUtcToDeviceLocalTimeDifferenceMS;
}
void ServerDate::setupCheatShift(double valueMs) {
    g_cheatTimeShift = valueMs;
}
void ServerDate::setupForceTime(double valueMs) {
    g_presetTime = valueMs;
}
double ServerDate::forcedTime() {
    return g_presetTime;
}

// The sign is positive west of UTC: at UTC+2, tm_gmtoff is 7200 and the result is -7200000, so
// convertUtcToLocal, which subtracts it, adds two hours. The offset is that of the present moment,
// not of the date being converted.
double ServerDate::timezoneOffsetMs() {
    std::time_t t = static_cast<std::time_t>(platform::core::Clock::device().nowMs() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return -static_cast<double>(tm.tm_gmtoff) * 1000.0;
}

void ServerDate::convertUtcToLocal(double& date) {
    date -= timezoneOffsetMs();
}
void ServerDate::convertLocalToUtc(double& date) {
    date += timezoneOffsetMs();
}

ServerDate ServerDate::codeTest() {
    // This sets the shared difference to 30 minutes, and it stays so after the call.
    setupServerUtcToDeviceLocalTimeDifferenceMS(1800000);
    ServerDate d;
    d.shiftServerToDevice();
    return d;
}

}  // namespace project::util
