#pragma once
// A base-branch button whose press plays a squash-and-bounce instead of the grey tint (unless
// it is asked to colour).
#include <memory>

#include "project/buttons/base/TouchButton.h"

namespace project::buttons::base {

class AnimatedButton : public TouchButton {
public:
    static std::shared_ptr<AnimatedButton> create(const std::string& backTextureName,
                                                  const std::string& innerTextureName,
                                                  Pos pos = std::nullopt, Action touchFunction = {},
                                                  Atlas atlas = nullptr, bool needColored = true) {
        return make<AnimatedButton>(backTextureName, innerTextureName, pos,
                                    std::move(touchFunction), std::move(atlas), needColored);
    }
    AnimatedButton(std::string backTextureName, std::string innerTextureName,
                   Pos pos = std::nullopt, Action touchFunction = {}, Atlas atlas = nullptr,
                   bool needColored = true);

    // One 0.33 s cycle on the main clock: down to 0.887 of the primary scale shifted to
    // (11, 12) design units, up to 1.02 at (-2, -2), back to the primary scale at (0, 0).
    void animButtonBack(const std::shared_ptr<platform::display::DisplayObject>& object) const;
    bool needColored() const { return _needColored; }

protected:
    void onButtonTouch() override;
    void onButtonUnTouch() override;
    // Subclasses choose the animation.
    virtual void animateButton() {}
    // The same cycle on the scales alone.
    void animScaleOnly(const std::shared_ptr<platform::display::DisplayObject>& object) const;

    bool _needColored;
};

}  // namespace project::buttons::base
