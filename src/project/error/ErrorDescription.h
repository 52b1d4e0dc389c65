#pragma once
// The context text of an error report: where the player was. Tab-separated name=value items,
// in this order: "sc" (the current screen's class name), one "dialog" per open dialog, "currLev"
// (on the level screen), "max" and "paid" (when the save store exists), "device" (the device
// model). An item whose value is missing is left out.
//
// The screen items come from the application's screen manager (the current screen and its open
// dialogs); the device model from the source the process entry connects (left out without one).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace project::data {
class AppData;
}

namespace project::error {

class ErrorDescription {
public:
    ErrorDescription() = delete;

    struct ScreenContext {
        // Without its package, e.g. "LevelScreen".
        std::string screenClass;
        // The classes of the screen's open dialogs (without their packages), in the screen's
        // dialog order.
        std::vector<std::string> dialogClasses;
        bool isLevelScreen = false;
    };
    // Nothing when the native service is not available.
    using DeviceModelSource = std::function<std::optional<std::string>()>;

    static void setDeviceModelSource(DeviceModelSource source);

    // The facts of the application's current screen; nothing while there is none.
    static std::optional<ScreenContext> currentScreen();
    // "project::screen::LevelScreen" -> "LevelScreen".
    static std::string withoutPackage(const std::string& qualifiedName);

    // The context text now: the current screen, Application::instance().data, the device.
    static std::string getErrorDescription();
    // The same from given facts.
    static std::string build(const std::optional<ScreenContext>& screen,
                             const data::AppData* appData,
                             const std::optional<std::string>& deviceModel);
};

}  // namespace project::error
