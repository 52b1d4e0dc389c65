#pragma once
// The invitation to connect Facebook for two extra times, with a box to ask not to be invited
// again. Closing records the box (ticked: never invite again); a connection is rewarded the
// first time and answered with a message later, as every connect button of the dialogs does.
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class CheckBox2;

class FacebookDialog : public Dialog {
public:
    static constexpr double WIDTH = 1134;
    static constexpr double HEIGHT = 1314;
    static constexpr double SCALE = 0.9;
    // How much lower than the centred place the slide-in ends (design units).
    static constexpr double SLIDE_LOWER = 70;
    // Below this highest completed level the availability line shows.
    static constexpr int FIRST_LEVEL = 7;

    FacebookDialog();
    ~FacebookDialog() override;

    const std::shared_ptr<CheckBox2>& checkBox() const { return _checkBox; }
    const std::shared_ptr<buttons::LargeButton>& laterButton() const { return _laterBtn; }
    const std::shared_ptr<buttons::FacebookButton>& connectButton() const { return _fbConnectBtn; }
    bool showsAvailability() const { return _showsAvailability; }
    void onFbConnectTouched() override;
    void destroy() override;

protected:
    void build() override;
    void tweenDialog() override;
    void onDialogShowEnd() override;
    // Records the box, then the base's closing.
    void startDestroy() override;
    // Frees the plate and stops listening for the connection.
    void onRemove() override;

private:
    void freePlate();

    std::shared_ptr<platform::display::DisplayObject> _plate;
    std::shared_ptr<CheckBox2> _checkBox;
    std::shared_ptr<buttons::LargeButton> _laterBtn;
    bool _showsAvailability = false;
};

}  // namespace project::dialog
