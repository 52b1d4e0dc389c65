#pragma once
// The entry of the program and the holder of the stage's logical size.
//
// The start-up sequence, in this order:
//   1. error capture                       - the shell's ErrorHandler, with the native crash
//                                            catcher writing into the data folder
//   2. the publisher utility's start-up    - MobileUtilsHelper
//   3. the device facts                    - DeviceInfo::init
//   4. the launch splash                   - Preloader on the runtime's native display list,
//                                            until the first screen change; while its picture
//                                            covers the window the game's tree beneath it is
//                                            left out of the frames
//   5. the display framework               - startDisplay: viewport, immersive mode clear of
//                                            cut-outs, scale factor, logical stage; then the
//                                            root Game on the stage and the main clock
//   6. acceptedPPEvent, Main::main
//   7. the remote-configuration request    - Parse::RequestConfig (repeated at once after a
//                                            failure, until five have failed in the process)
// Every layout reads Main::stageWidth, Main::stageHeight and Main::scaleY.
#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "orrinFramework/device/DisplayScale.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "orrinFramework/util/EventSender.h"

class Game;
namespace platform::app {
class Runtime;
}
namespace project::error {
class ErrorHandler;
}
namespace project::preloader {
class Preloader;
}

class Main {
public:
    // Runs the start-up sequence on the runtime's stage (the runtime is open). The viewport the
    // runtime renders into stands for the device's full screen.
    explicit Main(platform::app::Runtime& runtime);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // The Main object while it exists.
    static inline Main* main = nullptr;
    const std::shared_ptr<Game>& root() const { return _root; }
    // The splash while it shows.
    const std::shared_ptr<project::preloader::Preloader>& preloader() const { return _preloader; }
    platform::app::Runtime& runtime() { return _runtime; }

    // Logical width: the viewport width divided by scaleY.
    static inline double stageWidth = 0;
    // Logical height: 384 x scale factor.
    static inline double stageHeight = 0;
    // Device pixels per logical unit (always equal).
    static inline double scaleX = 1;
    static inline double scaleY = 1;
    // Device pixels of a bottom strip that layouts keep free (0 on this platform).
    static inline double bottomBackgroundBorderIOS = 0;
    // The remote configuration and the gift quest's section; null until a reply.
    static inline nlohmann::json REMOTE_CONFIG = nullptr;
    static inline nlohmann::json SantaEventConfig = nullptr;

    // The bottom strip in logical units (cached while it is not 0).
    static double iOSBottomOffset();
    static void recalculateIPhoneXBottomOffset();

    // The display framework's start, as far as scale goes: viewport, immersive mode with the
    // cut-out kept clear ("cutout_never"), DeviceAdapt.scaleFactor, the logical stage and the
    // safe zones computed again. Returns what the framework is created with.
    static orrinFramework::device::DisplayScale::Result startDisplay(
        const orrinFramework::device::NativeScreen& screen);

    // The stage the start-up ran on (full-screen pixels).
    static const orrinFramework::device::NativeScreen& nativeScreen();

    // Raised each time the player accepts the privacy policy; made by the start-up.
    static inline std::shared_ptr<orrinFramework::util::EventSender> acceptedPPEvent;

private:
    // Every static back to its value before the start-up (tests, through the service context).
    static void resetFields();
    static const bool _resetRegistered;

    void connectDeviceServices();
    void connectServices();
    // The root created: the display framework runs and the root is scaled.
    void onRootCreated();

    void removeSplash();
    // The game's tree back into the frames (the splash went, or may no longer cover).
    void showGameTree();

    platform::app::Runtime& _runtime;
    std::unique_ptr<project::error::ErrorHandler> _errorHandler;
    std::shared_ptr<project::preloader::Preloader> _preloader;
    std::shared_ptr<Game> _root;
    std::optional<std::uint64_t> _splashResizeListener;
};
