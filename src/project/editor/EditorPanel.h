#pragma once
// The base of the editor's tool panels: a frame of four "editorFrame" strips (164 x 180 design
// units) with the tool's title, a check frame at its top left ("checkFrame2" while the tool is
// active) whose touch makes the tool the active one, and one main button that advances the
// tool's choice (wrapping to 0 past its top) and makes the tool active, all in one touch.
//
// Two-phase construction: create<T>(...) constructs, then build() makes the content.
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::buttons {
class TouchButton;
}

namespace project::editor {

class EditorPanel : public abstract::View {
public:
    static constexpr double WIDTH = 164;
    static constexpr double HEIGHT = 180;
    static constexpr double BUTTON_SIZE = 120;

    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto panel = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<EditorPanel&>(*panel).build();
        return panel;
    }
    // `pos` in design units; `choiceCount` choices 0 to choiceCount - 1.
    EditorPanel(platform::display::Point pos, std::string titleStr, int choiceCount,
                bool isActive = false);

    // Raised with the panel as sender by a touch on the check frame.
    const std::shared_ptr<orrinFramework::util::EventSender> activateEvent =
        orrinFramework::util::EventSender::create(this);

    bool isActive() const { return _active; }
    // Records b and redraws the check frame.
    virtual void setActivity(bool b);

    int choice() const { return _choice; }
    int choiceCount() const { return _choiceCount; }
    // Values above the top wrap to 0; redraws the main button (but on the copy tool's panel).
    void setChoice(int value);

    const std::shared_ptr<buttons::TouchButton>& checkFrame() const { return _checkFrame; }
    const std::shared_ptr<buttons::TouchButton>& mainButton() const { return _mainButton; }
    const std::string& title() const { return _title; }

    void destroy() override;

protected:
    virtual void build();
    // The main button for the current choice.
    virtual std::shared_ptr<buttons::TouchButton> makeButton() = 0;
    // A touch on the main button: the next choice, and this tool active.
    virtual void onMainButton();
    void redrawButton();
    void activate();
    // Centre of the main button, panel units.
    static platform::display::Point buttonCentre();

    std::shared_ptr<buttons::TouchButton> _mainButton;
    bool _redrawsOnChoice = true;

private:
    void makeCheckFrame();

    platform::display::Point _pos;
    std::string _title;
    int _choiceCount = 1;
    int _choice = 0;
    bool _active = false;
    std::shared_ptr<buttons::TouchButton> _checkFrame;
};

}  // namespace project::editor
