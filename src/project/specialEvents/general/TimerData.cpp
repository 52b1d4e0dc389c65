/*
 * Turns a time left in milliseconds into whole units and then into text, with the view mode and
 * shift fixed at construction. updateData has to run before getFormattedTime, which reads only the
 * stored split and the expired flag.
 */
#include "project/specialEvents/general/TimerData.h"

#include <cmath>

#include "project/localization/Language.h"

namespace project::specialEvents::general {

namespace {
std::string twoDigits(double v) {
    const long long n = static_cast<long long>(v);
    return (n < 10 && n >= 0 ? "0" : "") + std::to_string(n);
}
}  // namespace

TimerData::TimerData(int viewMode, double secondsShift)
    : _viewMode(viewMode), _secondsShift(secondsShift) {}

void TimerData::updateData(double timeDifferenceMs) {
    double s = std::floor(timeDifferenceMs / 1000);
    // Tested before the shift is added: 0 to 999 ms floors to 0 and still counts, while -1 ms
    // floors to -1 and expires.
    if (s < 0)
        _expired = true;
    s += _secondsShift;
    double m = std::floor(s / 60);
    double h = std::floor(m / 60);
    double d = std::floor(h / 24);
    h = std::fmod(h, 24);
    m = std::fmod(m, 60);
    s = std::fmod(s, 60);
    // 2 days 5 hours becomes 53 hours and 0 days.
    if (d < 3) {
        h += 24 * d;
        d = 0;
    }
    seconds = s;
    minutes = m;
    hours = h;
    days = d;
}

std::string TimerData::getFormattedTime() const {
    if (_viewMode == TIME_VIEW_MODE_SHORT) {
        if (_expired)
            return "00:00";
        const std::string h =
            hours > 0 ? std::to_string(static_cast<long long>(hours)) + ":" : std::string();
        return h + twoDigits(minutes) + ":" + twoDigits(seconds);
    }
    if (_expired)
        return "00:00:00";
    // A started day counts as whole: 3 days 4 hours shows 4.
    if (days > 0)
        return std::to_string(static_cast<long long>(days) + 1) + " " +
               localization::Language::getText("days");
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

}  // namespace project::specialEvents::general
