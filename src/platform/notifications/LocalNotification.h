#pragma once
// One scheduled local notification.
#include <cstdint>
#include <string>

namespace platform::notifications {

struct LocalNotification {
    int id = 0;
    std::int64_t fireAtMs = 0;  // device time, ms since 1970
    std::string title;
    std::string body;
    std::string smallIcon;  // "" for none; "default" for the service's status-bar icon
    std::string largeIcon;
    std::string sound;
};

}  // namespace platform::notifications
