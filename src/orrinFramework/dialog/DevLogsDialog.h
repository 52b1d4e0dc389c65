#pragma once
// A developer panel that shows a text log, with who built the build and when, above everything
// else: it lives on the runtime's native display list, over the display framework's stage, so
// it stays readable whatever the game's layers do. Nothing in the game opens it; a developer
// tool can.
//
// Sections: 1. making and showing  2. the log  3. hiding  4. what tests and tools read
//
// - Made with its data: the first text of the log and three optional functions.
// - Its size is 1536 x 1600 design units; the native list is in stage units, so adaptSize
//   alone places it.
// - Buttons: "OK" always; "scroll" and "clear" when the log text is at least as tall as the
//   panel less 100; "log" when onLog is given.
// - Shown: the backdrop fades to 0.7 and the panel slides down from above the stage to its
//   centre in 0.5 s (back-out). Hidden: the backdrop fades out and the panel drops below the
//   stage in 0.5 s (back-in), then takes itself off the native list and lets go of its parts.
//   A hidden panel is not shown again.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {
class Quad;
class Sprite;
class Stage;
class TextField;
}  // namespace platform::display
namespace platform::tween {
class Juggler;
}

namespace orrinFramework::dialog {

class DevLogsDialog : public std::enable_shared_from_this<DevLogsDialog> {
public:
    struct Data {
        std::string description{};
        std::function<void()> onScroll{};
        std::function<void()> onClear{};
        std::function<void()> onLog{};
    };
    // Where the panel lives: the native display list, the stage under it (for the backdrop)
    // and the clock its slides run on.
    struct Host {
        std::shared_ptr<::platform::display::Sprite> nativeStage;
        std::shared_ptr<::platform::display::Stage> stage;
        std::shared_ptr<::platform::tween::Juggler> juggler;
        // The runtime of the process (empty members when there is none).
        static Host ofCurrentRuntime();
    };

    static constexpr double WIDTH = 1536;   // design units
    static constexpr double HEIGHT = 1600;  // design units
    static constexpr double SLIDE_TIME = 0.5;
    static constexpr double BACKDROP_ALPHA = 0.7;

    // 1. Making and showing ----------------------------------------------------------------------
    // Builds the panel on the current runtime and slides it in. Fails without a runtime.
    static std::shared_ptr<DevLogsDialog> create(Data data);
    static std::shared_ptr<DevLogsDialog> create(Data data, Host host);
    DevLogsDialog(Data data, Host host);
    ~DevLogsDialog();
    DevLogsDialog(const DevLogsDialog&) = delete;
    DevLogsDialog& operator=(const DevLogsDialog&) = delete;

    // "build by " and the text of "assets/hostname.txt" in the application directory, or
    // "Anonim" when that file is missing, unreadable or blank.
    static std::string buildByLine();
    // "build date: " and the modification time of `mainFile` (local time, "YYYY-MM-DD
    // HH:MM:SS"), or of now when the file is missing.
    static std::string buildDateLine(const std::filesystem::path& mainFile);
    // The application's main file: the running executable.
    static std::filesystem::path mainFile();

    // 2. The log ---------------------------------------------------------------------------------
    // Appends an entry after a line feed and "• ". Nothing once hidden.
    void log(const std::string& entry);
    const std::string& logText() const;

    // 3. Hiding ----------------------------------------------------------------------------------
    // Fades the backdrop and drops the panel below the stage; idempotent.
    void hide();
    bool isHiding() const { return _hiding; }
    // The slide out has ended and every part is released.
    bool isGone() const { return _gone; }

    // 4. What tests and tools read ---------------------------------------------------------------
    const std::shared_ptr<::platform::display::Sprite>& panel() const { return _panel; }
    const std::shared_ptr<::platform::display::Quad>& backdrop() const { return _backdrop; }
    // The button labelled `label` while it is on the panel, else null.
    std::shared_ptr<::platform::display::Sprite> button(const std::string& label) const;
    std::vector<std::string> buttonLabels() const;
    // The two title lines as shown.
    std::vector<std::string> titleLines() const;

private:
    void build();
    void addButton(const std::string& label, std::function<void()> action);
    void layoutButtons();
    void removeButtons();
    void show();
    void onHidden();
    void onOk();
    void onScrollPressed();
    void onClearPressed();
    void onLogPressed();

    Data _data;
    Host _host;
    double _width = 0, _height = 0;
    std::shared_ptr<::platform::display::Sprite> _panel;
    std::shared_ptr<::platform::display::Quad> _backdrop;
    std::shared_ptr<::platform::display::TextField> _buildBy, _buildDate, _text;
    std::vector<std::shared_ptr<::platform::display::Sprite>> _buttons;
    bool _hiding = false;
    bool _gone = false;
};

}  // namespace orrinFramework::dialog
