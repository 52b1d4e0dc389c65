#pragma once
// The context text of an error report: where the player was. Tab-separated name=value items,
// in this order: "sc" (the current screen's class name), one "dialog" per open dialog, "currLev"
// (on the level screen), "max" and "paid" (when the save store exists), "device" (the device
// model). An item whose value is missing is left out.
//
// The screen framework and the publisher utility tell this class where their facts are (the
// sources below); without a source its items are left out.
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
        // The classes of the screen's open dialogs, in the screen's dialog order.
        std::vector<std::string> dialogClasses;
        bool isLevelScreen = false;
    };
    // Nothing while no screen is current.
    using ScreenSource = std::function<std::optional<ScreenContext>()>;
    // Nothing when the native service is not available.
    using DeviceModelSource = std::function<std::optional<std::string>()>;

    static void setScreenSource(ScreenSource source);
    static void setDeviceModelSource(DeviceModelSource source);

    // The context text now, from the sources and Application::instance().data.
    static std::string getErrorDescription();
    // The same from given facts.
    static std::string build(const std::optional<ScreenContext>& screen,
                             const data::AppData* appData,
                             const std::optional<std::string>& deviceModel);
};

}  // namespace project::error
