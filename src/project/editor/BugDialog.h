#pragma once
// The exception report window: over everything (on the application's root, above every layer),
// a dimmed cover and a brown panel that slides in from above with "Oh no!", a short explanation
// and the fields of the error record as the error report builds it (version, player, error id,
// name, message, stack trace, then the description's key=value pairs). "OK" slides it away and
// takes it off the root. The error report never opens it in play.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/abstract/View.h"

namespace platform::display {
class Quad;
class TextField;
}  // namespace platform::display
namespace project::buttons {
class BugButton;
}

namespace project::editor {

class BugDialog : public abstract::View {
public:
    static constexpr int PANEL_WIDTH = 1900;
    static constexpr int PANEL_HEIGHT = 1400;
    static constexpr std::uint32_t PANEL_COLOR = 0x663300;
    static constexpr double COVER_ALPHA = 0.7;
    static constexpr double TIME = 0.5;
    static constexpr const char* TITLE = "Oh no!";
    static constexpr const char* EXPLANATION =
        "You have got an exception.\nIt is already sent to our team and it will be fixed soon.";
    // A description is cut into at most this many entries.
    static constexpr std::size_t MAX_DESCRIPTION_ENTRIES = 64;

    // Builds the window on the application's root at once.
    static std::shared_ptr<BugDialog> create(const nlohmann::json& record);
    explicit BugDialog(nlohmann::json record);

    // The lines of the record, in the window's order.
    static std::vector<std::string> entriesOf(const nlohmann::json& record);

    const std::vector<std::shared_ptr<platform::display::TextField>>& entryFields() const {
        return _entries;
    }
    const std::shared_ptr<platform::display::Quad>& cover() const { return _cover; }
    const std::shared_ptr<platform::display::Sprite>& panel() const { return _panel; }
    const std::shared_ptr<buttons::BugButton>& okButton() const { return _ok; }
    bool isClosing() const { return _closing; }

    void onOk();
    void destroy() override;

private:
    void build();
    void onSlidOut();

    nlohmann::json _record;
    std::shared_ptr<platform::display::Quad> _cover;
    std::shared_ptr<platform::display::Sprite> _panel;
    std::shared_ptr<buttons::BugButton> _ok;
    std::vector<std::shared_ptr<platform::display::TextField>> _entries;
    bool _closing = false;
};

}  // namespace project::editor
