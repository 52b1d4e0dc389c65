#pragma once
// The native application and display service as the device facts reach it: the stage hand-over,
// the immersive display mode with a cut-out layout mode, the cut-out description and the
// operating-system text. The platform installs its implementation; a platform without one
// leaves none installed and every call is a no-op.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orrinFramework::device {

// The native stage: its full-screen size in device pixels.
struct NativeScreen {
    int fullScreenWidth = 0;
    int fullScreenHeight = 0;
};

class NativeDisplayService {
public:
    virtual ~NativeDisplayService() = default;
    virtual void prepare(const NativeScreen& screen) = 0;
    // mode "immersive"; layoutMode "cutout_default", "cutout_never" or "cutout_short_edges".
    virtual void setDisplayMode(std::string_view mode, std::string_view layoutMode) = 0;
    // None when a cut-out does not affect the view.
    virtual std::optional<std::string> cutoutInfo() const = 0;
    // The runtime's operating-system text; empty when there is none.
    virtual std::string operatingSystem() const = 0;

    static NativeDisplayService* installed();
    static void install(std::shared_ptr<NativeDisplayService> service);
};

}  // namespace orrinFramework::device
