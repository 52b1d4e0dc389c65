/*
 * Fetches the shared back-key handler in init, creating it if needed.
 */
#include "orrinFramework/platforms/Android.h"

#include "orrinFramework/platforms/AndroidBackButton.h"

namespace orrinFramework::platforms {

void Android::init() {
    backButtonHandler = AndroidBackButton::getInstance();
}

}  // namespace orrinFramework::platforms
