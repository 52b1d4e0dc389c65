#pragma once
// The start-up class of the publisher utility: it starts the utility with the stage, the build
// record and the update handler, then asks the native application service for the immersive
// display mode with the cut-out mode "cutout_short_edges" (a refusal is ignored; the start-up's
// own later request "cutout_never" is the one that holds).
#include <cstdint>

#include "orrinFramework/device/NativeDisplayService.h"

namespace project::util {

class MobileUtilsHelper {
public:
    explicit MobileUtilsHelper(const orrinFramework::device::NativeScreen& stage);

    // The newest version the publisher utility announced, and whether that update is forced.
    static inline std::int32_t newVersionNum = 0;
    static inline bool isUpdateForced = false;
};

}  // namespace project::util
