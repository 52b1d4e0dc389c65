#pragma once
// The native application and display service: the stage hand-over, the immersive display mode
// with its cut-out layout ("cutout_default", "cutout_never", "cutout_short_edges") and the
// black-screen repair after a focus change. A desktop window has no cut-out and no system bars,
// so the calls are checked and recorded, and change nothing on the screen.
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/ServiceResult.h"

namespace platform::device {

enum class CutoutMode { Default, Never, ShortEdges };

std::string_view cutoutModeName(CutoutMode mode);
// Nothing for an unknown name.
std::optional<CutoutMode> cutoutModeFromName(std::string_view name);

// What a display cut-out takes from the view, in pixels.
struct CutoutInfo {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class DisplayServices {
public:
    // The stage hand-over that precedes display mode requests on a phone.
    void prepare() { _prepared = true; }
    bool isPrepared() const { return _prepared; }

    // displayMode "immersive" or "normal"; an unknown mode or cut-out name is refused with a
    // message and leaves the present mode as it is.
    ServiceResult setDisplayMode(std::string_view displayMode,
                                 std::string_view cutoutMode = "cutout_default");
    const std::string& displayMode() const { return _displayMode; }
    CutoutMode cutoutMode() const { return _cutout; }
    int requests() const { return _requests; }

    // Nothing when no cut-out affects the view (always, on the desktop).
    std::optional<CutoutInfo> cutoutInfo() const { return std::nullopt; }

    // Harmless on the desktop; counted.
    void repairBlackScreen() { ++_repairs; }
    int blackScreenRepairs() const { return _repairs; }

    // The process's service (a slot of the service context).
    static DisplayServices& shared();

private:
    bool _prepared = false;
    std::string _displayMode = "normal";
    CutoutMode _cutout = CutoutMode::Default;
    int _requests = 0;
    int _repairs = 0;
};

}  // namespace platform::device
