/*
 * Makes every construction of the constants class throw std::logic_error.
 */
#include "project/config/NotificationsConfig.h"

#include <stdexcept>

namespace project::config {

NotificationsConfig::NotificationsConfig() {
    throw std::logic_error("Static class");
}

}  // namespace project::config
