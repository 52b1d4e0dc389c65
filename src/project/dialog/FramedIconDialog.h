#pragma once
// The base of the small framed dialogs that show lines of text in an inner frame around an
// animated picture of the game's library, over one wide button: the no-ads reminder and the
// congratulation on the last level. It builds their common parts and owns the picture, which
// runs on the main animation clock until the dialog goes.
#include <functional>
#include <memory>
#include <string>

#include "project/dialog/Dialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class FramedIconDialog : public Dialog {
public:
    const std::shared_ptr<platform::display::DisplayObject>& icon() const { return _icon; }
    void destroy() override;

protected:
    // The backdrop, the framed panel, the inner frame at textBgPos of textBgSize and the title
    // (titleX -1: centred), all in design units.
    void createFrame(platform::display::Point textBgPos, platform::display::Point textBgSize,
                     const std::string& title, int titleX = -1, int titleMaxWidth = 680);
    // A block of white text centred on x, its middle at centreY (design units).
    void addText(const std::string& text, int x, double centreY, double size, int maxWidth);
    // The library's picture of that name on the panel, untouchable and running; none when the
    // library lacks it. The caller places it.
    std::shared_ptr<platform::display::DisplayObject> addIcon(const char* symbol);
    // Stops the picture and takes it off the panel (again: nothing).
    void freeIcon();
    // A wide pulsing button of that width (design units) centred on the panel at centreY.
    std::shared_ptr<buttons::LargeButton> addButton(int width, double centreY,
                                                    const std::string& label,
                                                    std::function<void()> onTouch);

private:
    std::shared_ptr<platform::display::DisplayObject> _icon;
};

}  // namespace project::dialog
