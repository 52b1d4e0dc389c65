#pragma once
// The analytics and log service. Holds the level last started for analytics rows; the rows and
// the level modes arrive with the platform-services subsystem.
#include <cstdint>

namespace project::util {

class LogHelper {
public:
    // Written by the level screen's constructor.
    std::int32_t lastPlayedLevel = 0;
};

}  // namespace project::util
