#include "project/util/MobileUtilsHelper.h"

#include <exception>

#include "DIZeroroRezor.h"
#include "platform/core/Log.h"
#include "project/config/Config.h"

namespace project::util {

MobileUtilsHelper::MobileUtilsHelper(const orrinFramework::device::NativeScreen& stage) {
    DIZeroroRezor::init(&stage, &config::Config::CONFIG(), [](std::int32_t version, bool forced) {
        newVersionNum = version;
        isUpdateForced = forced;
    });
    auto* service = orrinFramework::device::NativeDisplayService::installed();
    if (!service)
        return;
    try {
        service->prepare(stage);
        service->setDisplayMode("immersive", "cutout_short_edges");
    } catch (const std::exception&) {
        // A device without the display service still starts.
    }
    // Native analytics and crash collection have no desktop counterpart beyond the error
    // handler and the analytics recorder.
}

}  // namespace project::util
