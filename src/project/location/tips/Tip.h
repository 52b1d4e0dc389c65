#pragma once
// The base of the tutorial tips of the first levels: a dark overlay with a window on what the
// player should use, a text banner, and either two swinging arrows over a swap or an OK button.
// A tip stops the countdown while it shows and lets it count again when its banner has slid
// out. Everything runs on the level's own clock (it freezes with a paused level).
//
// Two-phase construction (no virtual build step in a constructor): make the tip, then show()
// runs the steps of its showing; TipFactory does both.
//
// Coordinates: a tip on the board's tile layer places rectangles and arrows in tile-layer
// units (column x block size, row x block size); a tip on the game-menu layer in stage units.
//
// Sections: 1. life  2. building blocks for the tips  3. closing
#include <memory>
#include <string>

#include "platform/display/Rectangle.h"
#include "project/abstract/DisposableController.h"

namespace platform::display {
class DisplayObjectContainer;
class Image;
class Sprite;
}  // namespace platform::display
namespace platform::tween {
class Juggler;
}
namespace project::buttons {
class LargeButton;
}

namespace project::location::tips {

class Tip : public abstract::DisposableController {
public:
    static constexpr double SHOWING_TIME = 0.5;
    static constexpr double SHOWING_DELAY = 0.5;
    static constexpr double LOOP_TIME = 0.6;

    // 1. Life ----------------------------------------------------------------------------------
    explicit Tip(std::string tipText) : _tipText1(std::move(tipText)) {}
    ~Tip() override;
    // The showing: the countdown stops, showTip() builds the tip, the appearing sound plays.
    void show();
    int num = 0;

    // 3. Closing -------------------------------------------------------------------------------
    // Fades the overlay, shrinks the arrows and slides the banner out; the end of the slide
    // calls onDestroyTip. Tips with an OK button extend it. Harmless a second time.
    virtual void destroyTip();
    bool isClosing() const { return _closing; }
    // Whether the next finished turn closes the tip (most do; the OK-only tips do not).
    virtual bool closesOnTurn() const { return true; }
    void destroy() override;

    // For tests and scripts: what the tip shows.
    const std::shared_ptr<platform::display::Sprite>& blackContainer() const {
        return _blackContainer;
    }
    const std::shared_ptr<platform::display::Sprite>& descriptionPanel() const {
        return _descriptionPanel;
    }
    const std::shared_ptr<platform::display::Sprite>& arrows() const { return _arrows; }
    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    const std::string& tipText() const { return _tipText1; }

protected:
    // Hooks around the showing, for the tip that pauses the level.
    virtual void beforeShow() {}
    virtual void afterShow() {}

    // 2. Building blocks -----------------------------------------------------------------------
    // Overlay, then the banner; every tip calls it first, then adds its own parts.
    virtual void showTip();
    // A new overlay on top of the tile layer, fading in after the delay.
    virtual void createBlackContainer();
    // The same on a given layer.
    void createBlackContainerOn(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& layer);
    // One dark, touchable rectangle of the overlay (units of the overlay's layer); an invisible
    // one still catches touches.
    std::shared_ptr<platform::display::Image> createBlackImage(double x, double y, double width,
                                                               double height, bool visible = true);
    // A board rectangle in cells (column, row, width, height).
    void createBoardRect(double column, double row, double width, double height,
                         bool visible = true);
    // Four bands of the stage round a window box (stage units, on the game-menu layer): above
    // it across the stage, left and right of it at its height, below it across the stage.
    void createRectsAround(const platform::display::Rectangle& box);
    // A menu icon's box on the game-menu layer; empty without the icon.
    platform::display::Rectangle iconBox(const std::shared_ptr<abstract::View>& icon) const;
    // Two arrows at a point of the board (in cells, tile-layer units after scaling), turned by
    // rot degrees: 0 shows a swap of the cells left and right of it, 90 above and below.
    void createArrows(double column, double row, double rot);
    // The OK button under the banner; a tap closes the tip through the tip manager.
    void createOkButton();
    // Called by the OK tap before the tip starts closing.
    virtual void onOkTap() {}
    // Saves a seen flag of the store.
    void setFlag(bool& flag);

    // After the slide-out: the countdown counts again; the overlay, the arrows and the banner
    // leave their layers.
    virtual void onDestroyTip();
    // The countdown's switch (the level's starProgress).
    void setCountdownActive(bool active);
    std::shared_ptr<platform::tween::Juggler> levelClock() const;

    std::string _tipText1;
    std::shared_ptr<platform::display::Sprite> _blackContainer;
    std::shared_ptr<platform::display::Sprite> _descriptionPanel;
    std::shared_ptr<buttons::LargeButton> _okBtn;

private:
    void createDescription();
    void swing(const std::shared_ptr<platform::display::Image>& arrow, double from, double to);
    std::weak_ptr<Tip> weakSelf();

    std::shared_ptr<platform::display::Sprite> _arrows;
    std::shared_ptr<platform::display::Image> _arrow1, _arrow2;
    double _panelHeight = 0;
    bool _closing = false;
};

}  // namespace project::location::tips
