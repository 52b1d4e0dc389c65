#pragma once
// The arithmetic of an event countdown: a time left split into days, hours, minutes and seconds
// and the text of that split. Under three days the hours run up to 71 and no days are counted.
#include <string>

namespace project::specialEvents::general {

class TimerData {
public:
    static constexpr int TIME_VIEW_MODE_LONG = 0;
    static constexpr int TIME_VIEW_MODE_SHORT = 1;

    explicit TimerData(int viewMode = TIME_VIEW_MODE_LONG, double secondsShift = 0);

    // Splits a time left in milliseconds; a time below zero sets the expired flag for good.
    void updateData(double timeDifferenceMs);
    // Long form: "<days + 1> <days text>" from three days on, else hh:mm:ss; short form:
    // [h:]mm:ss. Zeros once expired.
    std::string getFormattedTime() const;
    bool isTimeExpired() const { return _expired; }

    double seconds = 0;
    double minutes = 0;
    double hours = 0;
    double days = 0;

private:
    int _viewMode;
    double _secondsShift;
    bool _expired = false;
};

}  // namespace project::specialEvents::general
