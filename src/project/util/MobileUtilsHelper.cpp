#include "project/util/MobileUtilsHelper.h"

#include <exception>

namespace project::util {

MobileUtilsHelper::MobileUtilsHelper(const orrinFramework::device::NativeScreen& stage) {
    auto* service = orrinFramework::device::NativeDisplayService::installed();
    if (!service)
        return;
    try {
        service->prepare(stage);
        service->setDisplayMode("immersive", "cutout_short_edges");
    } catch (const std::exception&) {
        // A device without the display service still starts.
    }
}

}  // namespace project::util
