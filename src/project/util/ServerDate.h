#pragma once
// A date that knows whether it stands in device time or in server time, and converts between
// them by one process-wide offset (0 in a normal run).
#include <cstdint>

namespace project::util {

class ServerDate {
public:
    // The current device time, shifted at once to server time when asked.
    explicit ServerDate(bool shiftImmediately = true);

    ServerDate& shiftDeviceToServer();
    ServerDate& shiftServerToDevice();
    void shiftTime(double offsetMs);
    void setTime(double timeStampMs, bool asServer);

    double getTime() const { return _date; }
    double time() const { return _date; }
    double date() const { return _date; }
    bool isServer() const { return _isServer; }

    static void setupServerUtcToDeviceLocalTimeDifferenceMS(double valueMs);
    static double serverUtcToDeviceLocalTimeDifferenceMS();
    static void setupCheatShift(double valueMs);
    // A forced time for developer tools (-1 for none). It is kept only: no date follows it.
    static void setupForceTime(double valueMs);
    static double forcedTime();
    // Move a date by the device's current time-zone offset, in place.
    static void convertUtcToLocal(double& date);
    static void convertLocalToUtc(double& date);
    // Minutes that local time adds to reach UTC, as milliseconds (negative east of Greenwich).
    static double timezoneOffsetMs();

    // A self-check kept for developers: a 30-minute offset, then a date shifted back to device.
    static ServerDate codeTest();

private:
    double _date = 0;
    bool _isServer = false;
};

}  // namespace project::util
