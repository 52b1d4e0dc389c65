/*
 * Converts between design pixels and stage units by one scale factor shared by the whole process.
 * The conversions read it through scaleFactor(), which throws while it is 0, so setScaleFactor has
 * to come first. Factors 1 and 2 shrink sizes, and other nonzero factors leave them unchanged.
 */
#include "orrinFramework/util/DeviceAdapt.h"

#include <cmath>
#include <stdexcept>
#include "platform/core/ServiceContext.h"

namespace orrinFramework::util {

namespace {
int g_scaleFactor = 0;
// Back to "not set" with every other service.
[[maybe_unused]] const bool registered =
    platform::core::ServiceContext::atReset([] { g_scaleFactor = 0; });
}  // namespace

int DeviceAdapt::scaleFactor() {
    if (g_scaleFactor == 0)
        throw std::logic_error("DEV: set DeviceAdapt.scaleFactor = scaleFactor in Main");
    return g_scaleFactor;
}

void DeviceAdapt::setScaleFactor(int factor) {
    g_scaleFactor = factor;
}

bool DeviceAdapt::isScaleFactorSet() {
    return g_scaleFactor != 0;
}

double DeviceAdapt::adaptSize(double size) {
    // A size of 100 becomes 50 at factor 2, 25 at factor 1 and stays 100 at factor 4.
    switch (scaleFactor()) {
        case 2:
            return size * 0.5;
        case 1:
            return size * 0.25;
        default:
            return size;
    }
}

double DeviceAdapt::deAdaptsize(double size) {
    // The inverse of adaptSize: at factor 1, 25 becomes 100 again.
    switch (scaleFactor()) {
        case 2:
            return size * 2.0;
        case 1:
            return size * 4.0;
        default:
            return size;
    }
}

double DeviceAdapt::multiply() {
    switch (scaleFactor()) {
        case 2:
            return 0.5;
        case 1:
            return 0.25;
        default:
            return 1.0;
    }
}

double DeviceAdapt::adaptX(double x, double width) {
    const int f = scaleFactor();
    // At factor 2, x = 100 and width = 1536.7 give 100 * 1536 / 1024 = 150.
    return x * std::trunc(width) / (512.0 * f);
}

double DeviceAdapt::adaptY(double y, double height) {
    const int f = scaleFactor();
    return y * std::trunc(height) / (512.0 * f);
}

}  // namespace orrinFramework::util
