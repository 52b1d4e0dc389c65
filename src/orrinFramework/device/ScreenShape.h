#pragma once
// The shape of a screen as the device classes take it: the short side over the long one, and
// whether that makes a long phone. DeviceInfo::init() decides by these; the launch picture is
// chosen by them before init() runs.
#include <algorithm>

namespace orrinFramework::device {

inline double shortToLong(double width, double height) {
    const double l = std::max(width, height);
    const double s = std::min(width, height);
    return l > 0 ? s / l : 1.0;
}

inline bool isPhoneLongFor(double width, double height) {
    return shortToLong(width, height) < 0.6;
}

}  // namespace orrinFramework::device
