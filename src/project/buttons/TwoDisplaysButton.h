#pragma once
// A button of two display objects made elsewhere: a back (tinted when it is a mesh) and a front
// above it. Without colouring, a press squashes both instead and the release sets the button's
// scale back to 1.
#include <cstdint>
#include <memory>

#include "project/buttons/TouchButton.h"

namespace project::buttons {

class TwoDisplaysButton : public TouchButton {
public:
    using DisplayPtr = std::shared_ptr<platform::display::DisplayObject>;

    static std::shared_ptr<TwoDisplaysButton> create(DisplayPtr backMesh, DisplayPtr frontDisplay,
                                                     Pos pos, Action touchFunction = {},
                                                     Atlas atlas = nullptr,
                                                     std::uint32_t color = 0xFFFFFF,
                                                     bool needColored = true) {
        return make<TwoDisplaysButton>(std::move(backMesh), std::move(frontDisplay), pos,
                                       std::move(touchFunction), std::move(atlas), color,
                                       needColored);
    }
    // `color` is accepted and not used.
    TwoDisplaysButton(DisplayPtr backMesh, DisplayPtr frontDisplay, Pos pos,
                      Action touchFunction = {}, Atlas atlas = nullptr,
                      std::uint32_t color = 0xFFFFFF, bool needColored = true);

    const DisplayPtr& frontDisplay() const { return _frontDisplay; }
    const DisplayPtr& backDisplay() const { return _backDisplay; }
    void setBackDisplay(DisplayPtr back) { _backDisplay = std::move(back); }
    bool needColored() const { return _needColored; }

    // The squashes of one 0.33 s cycle on the main animation clock: the back in absolute
    // scales and positions (it is expected at scale 1 and (0, 0)), the icon relative to its
    // primary scale. A missing object is not animated.
    static void animButtonBack(const DisplayPtr& object);
    void animButtonIcon(const DisplayPtr& object) const;

protected:
    void createButtonBack() override;
    void createInButtonContent() override;
    void onButtonTouch() override;
    void onButtonUnTouch() override;

    DisplayPtr _backDisplay;
    DisplayPtr _frontDisplay;
    bool _needColored;
    double _primaryScaleX = 1;
    double _primaryScaleY = 1;
};

}  // namespace project::buttons
