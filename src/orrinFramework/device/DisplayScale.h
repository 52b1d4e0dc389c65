#pragma once
// The start-up maths of the display: the viewport from the full screen and its insets, the
// scale factor (4 above 1400 pixels of viewport height, else 2), the logical stage (384 x factor
// units high, as wide as the screen's proportions give) and the pixels per logical unit.
// The start-up (Main) runs it once; layouts read the results through Main's statics, which
// mirror these.
#include "platform/display/Rectangle.h"

namespace orrinFramework::device {

// Insets of the viewport in device pixels.
struct ScreenInsets {
    double left = 0, right = 0, top = 0, bottom = 0;
};

class DisplayScale {
public:
    DisplayScale() = delete;

    static constexpr double VIEWPORT_HEIGHT_FOR_FACTOR_4 = 1400;
    static constexpr int STAGE_UNITS_PER_FACTOR = 384;

    using Insets = ScreenInsets;
    struct Result {
        platform::display::Rectangle viewport;
        int scaleFactor = 2;
        double scale = 1;  // scaleX = scaleY: device pixels per logical unit
        double stageWidth = 0;
        double stageHeight = 0;
    };

    // 4 when the viewport is more than 1400 pixels high, otherwise 2.
    static int scaleFactorFor(double viewportHeight);
    // Negative insets count as their absolute values; top and bottom stay as given.
    static platform::display::Rectangle viewportFor(double fullScreenWidth, double fullScreenHeight,
                                                    Insets insets);
    // The whole computation, without side effects.
    static Result compute(double fullScreenWidth, double fullScreenHeight,
                          Insets insets = ScreenInsets());
    // compute(), then DeviceAdapt.scaleFactor and the logical stage are set from it.
    static Result apply(double fullScreenWidth, double fullScreenHeight,
                        Insets insets = ScreenInsets());

    // The last applied values (0 before apply).
    static double stageWidth();
    static double stageHeight();
    static double scaleX();
    static double scaleY();
    static const Result& current();
    static void reset();
};

}  // namespace orrinFramework::device
