/*
 * Checks requests for a display mode and records the accepted ones. The two name functions convert
 * between the cut-out enum and its text form, and setDisplayMode uses the second to check its
 * argument. One instance per service context is shared.
 */
#include "platform/device/DisplayServices.h"

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace platform::device {

std::string_view cutoutModeName(CutoutMode mode) {
    switch (mode) {
        case CutoutMode::Default:
            return "cutout_default";
        case CutoutMode::Never:
            return "cutout_never";
        case CutoutMode::ShortEdges:
            return "cutout_short_edges";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "cutout_default";
}

std::optional<CutoutMode> cutoutModeFromName(std::string_view name) {
    if (name == "cutout_default")
        return CutoutMode::Default;
    if (name == "cutout_never")
        return CutoutMode::Never;
    if (name == "cutout_short_edges")
        return CutoutMode::ShortEdges;
    return std::nullopt;
}

ServiceResult DisplayServices::setDisplayMode(std::string_view displayMode,
                                              std::string_view cutoutMode) {
    const auto cutout = cutoutModeFromName(cutoutMode);
    // Both names are checked before a member changes, so a refusal leaves mode, cut-out and count
    // alone. If both are wrong, the display mode is the one reported.
    if (displayMode != "immersive" && displayMode != "normal") {
        auto r =
            ServiceResult::failure("unknown display mode \"" + std::string(displayMode) + "\"");
        core::Log::warning("device", r.error);
        return r;
    }
    if (!cutout) {
        auto r = ServiceResult::failure("unknown cut-out mode \"" + std::string(cutoutMode) +
                                        "\" (cutout_default, cutout_never or cutout_short_edges)");
        core::Log::warning("device", r.error);
        return r;
    }
    _displayMode = std::string(displayMode);
    _cutout = *cutout;
    // Counts accepted requests, repeats of the present mode included.
    ++_requests;
    return ServiceResult::success();
}

DisplayServices& DisplayServices::shared() {
    return core::ServiceContext::current().get<DisplayServices>();
}

}  // namespace platform::device
