/*
 * Turns a full-screen size and its insets into the viewport, the scale factor and the logical
 * stage. The data runs one way: viewportFor gives the viewport, its height picks the factor, the
 * factor fixes the stage height, and the scale and stage width follow. Only apply keeps a result,
 * in g_current, which the accessors read; so they give zeros until it has run.
 */
#include "orrinFramework/device/DisplayScale.h"

#include <cmath>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::device {

namespace {
// The explicit zeros override the member defaults of Result (factor 2, scale 1).
DisplayScale::Result g_current{{}, 0, 0, 0, 0};
}

// The limit is exclusive: a height of exactly 1400 still gives 2.
int DisplayScale::scaleFactorFor(double viewportHeight) {
    return viewportHeight > VIEWPORT_HEIGHT_FOR_FACTOR_4 ? 4 : 2;
}

platform::display::Rectangle DisplayScale::viewportFor(double fullScreenWidth,
                                                       double fullScreenHeight, Insets insets) {
    // The sign is dropped first, so a left inset of -40 moves the viewport 40 to the right and
    // narrows it by 40.
    const double left = std::fabs(insets.left);
    const double right = std::fabs(insets.right);
    return {left, insets.top, fullScreenWidth - right - left,
            fullScreenHeight - insets.bottom - insets.top};
}

DisplayScale::Result DisplayScale::compute(double fullScreenWidth, double fullScreenHeight,
                                           Insets insets) {
    Result r;
    r.viewport = viewportFor(fullScreenWidth, fullScreenHeight, insets);
    r.scaleFactor = scaleFactorFor(r.viewport.height);
    r.stageHeight = STAGE_UNITS_PER_FACTOR * r.scaleFactor;
    // The framework stage is as large as the viewport in pixels.
    r.scale = r.viewport.height / r.stageHeight;
    // For 1080 x 1920 without insets: factor 4, stage height 1536, scale 1.25, stage width 864. A
    // viewport with no height gives scale 0, and the test avoids dividing by it.
    r.stageWidth = r.scale > 0 ? r.viewport.width / r.scale : 0;
    return r;
}

DisplayScale::Result DisplayScale::apply(double fullScreenWidth, double fullScreenHeight,
                                         Insets insets) {
    g_current = compute(fullScreenWidth, fullScreenHeight, insets);
    util::DeviceAdapt::setScaleFactor(g_current.scaleFactor);
    return g_current;
}

double DisplayScale::stageWidth() {
    return g_current.stageWidth;
}
double DisplayScale::stageHeight() {
    return g_current.stageHeight;
}
double DisplayScale::scaleX() {
    return g_current.scale;
}
double DisplayScale::scaleY() {
    return g_current.scale;
}
const DisplayScale::Result& DisplayScale::current() {
    return g_current;
}
void DisplayScale::reset() {
    g_current = Result{{}, 0, 0, 0, 0};
}

namespace {
// The fields go back to their start with every other service.
[[maybe_unused]] const bool registered =
    platform::core::ServiceContext::atReset(&DisplayScale::reset);
}  // namespace

}  // namespace orrinFramework::device
